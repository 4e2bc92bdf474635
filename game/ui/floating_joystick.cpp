/*
 * Places the stick under the finger on a press and announces the release once the base class has
 * handled it.
 */
#include "game/ui/floating_joystick.h"

void FloatingJoystick::OnPointerDown(const engine::PointerEventData& eventData) {
  if (engine::RectTransform* background = Background())
    background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
  // Comes after the move, so that the drag starts from the new position.
  OnDrag(eventData);
}

void FloatingJoystick::OnPointerUp(const engine::PointerEventData& eventData) {
  engine::Joystick::OnPointerUp(eventData);
  OnPointerUpEvent.Raise();
}
