#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/pointer_up_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// An on-screen stick. It sits on the touch area's object; the background (a rectangle below it)
// is the stick's base and the handle (a child of the background) shows where the stick is. While
// a pointer pressed on the area is held, the input is the pointer's offset from the background's
// pivot over half the background's size, kept inside the unit circle and zero within the dead
// zone; the handle sits at input × half the background's size × handle range. Drags keep moving
// the stick after the pointer leaves the area. Lifting the pointer, or disabling the stick, puts
// both axes back to 0. Press, drag and release are virtual, for variants such as a floating stick
// that moves the background under the finger on each press.
class Joystick : public PointerTarget, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  // Each in [-1, 1].
  float Horizontal() const { return _input.x; }
  float Vertical() const { return _input.y; }
  // (Horizontal, Vertical), of length at most 1.
  Vector2 Direction() const { return _input; }

  RectTransform* Background() const { return _background.Get(); }
  void SetBackground(RectTransform* background) { _background.Reset(background); }
  RectTransform* HandleRect() const { return _handle.Get(); }
  void SetHandleRect(RectTransform* handle) { _handle.Reset(handle); }
  // How far the handle travels, in half background sizes.
  float HandleRange() const { return _handleRange; }
  void SetHandleRange(float range) { _handleRange = range < 0 ? 0 : range; }
  // Input lengths up to this count as none.
  float DeadZone() const { return _deadZone; }
  void SetDeadZone(float deadZone);
  AxisOptions GetAxisOptions() const { return _axisOptions; }
  void SetAxisOptions(AxisOptions options) { _axisOptions = options; }

  // The anchored position that puts the background's pivot at a screen point (the background's
  // parent rectangle's units); (0, 0) when the point cannot be mapped.
  Vector2 ScreenPointToAnchoredPosition(Vector2 screenPosition) const;

  // The base press runs the drag handling with the same event.
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

 protected:
  void Disabled() override {
    PointerTarget::Disabled();
    ResetInput();
  }
  void ResetInput();

 private:
  Handle<RectTransform> _background;
  Handle<RectTransform> _handle;
  Vector2 _input;
  float _handleRange = 1;
  float _deadZone = 0;
  AxisOptions _axisOptions = AxisOptions::Both;
};

}  // namespace engine
