/*
 * Passes the attack button's touches on to a camera rotator while raising the button's own press
 * and release events. The rotator is optional: without one both events are still raised and drags
 * do nothing.
 */
#include "game/ui/custom_attack_button.h"

#include "game/camera/camera_rotator.h"

namespace Kelvane::UI {

void CustomAttackButton::SetCameraRotator(Kelvane::Camera::CameraRotator* rotator) { _cameraRotator.Reset(rotator); }

void CustomAttackButton::OnPointerDown(const engine::PointerEventData& eventData) {
  // Listeners hear of the press before the rotator does; on release the order is reversed.
  OnButtonDown.Raise();
  if (auto* rotator = _cameraRotator.Get()) rotator->OnPointerDown(eventData);
}

void CustomAttackButton::OnDrag(const engine::PointerEventData& eventData) {
  if (auto* rotator = _cameraRotator.Get()) rotator->OnDrag(eventData);
}

void CustomAttackButton::OnPointerUp(const engine::PointerEventData& eventData) {
  // The rotator's press handler, not its release handler: see the class comment.
  if (auto* rotator = _cameraRotator.Get()) rotator->OnPointerDown(eventData);
  OnButtonUp.Raise();
}

}  // namespace Kelvane::UI
