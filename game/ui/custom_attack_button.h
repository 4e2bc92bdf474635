#pragma once
#include "engine/core/handle.h"
#include "engine/ui/drag_handler.h"
#include "game/ui/custom_button.h"

namespace Kelvane::Camera {
class CameraRotator;
}

namespace Kelvane::UI {

// The attack button: a finger that holds it also turns the view, as on the camera's own touch
// area. Lifting the finger only moves the rotator's drag origin (through its press handler), so
// no recentering swing starts.
class CustomAttackButton : public CustomButton, public engine::IDragHandler {
 public:
  void SetCameraRotator(Kelvane::Camera::CameraRotator* rotator);
  Kelvane::Camera::CameraRotator* GetCameraRotator() const { return _cameraRotator.Get(); }

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

 private:
  engine::Handle<Kelvane::Camera::CameraRotator> _cameraRotator;
};

}  // namespace Kelvane::UI
