/*
 * Turns pointer presses and releases into events that carry no data, so listeners learn only that
 * they happened.
 */
#include "game/ui/custom_button.h"

namespace Kelvane::UI {

void CustomButton::OnPointerDown(const engine::PointerEventData& eventData) {
  (void)eventData;
  OnButtonDown.Raise();
}

void CustomButton::OnPointerUp(const engine::PointerEventData& eventData) {
  (void)eventData;
  OnButtonUp.Raise();
}

}  // namespace Kelvane::UI
