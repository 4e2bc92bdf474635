#pragma once
#include "engine/core/event.h"
#include "engine/ui/joystick.h"

// The game's on-screen stick: every press moves the whole stick under the finger, so the handle
// starts at the centre; every release is announced. The background stays where the last press
// put it.
class FloatingJoystick : public engine::Joystick {
 public:
  engine::Event<> OnPointerUpEvent;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};
