/*
 * Turns a held pointer's position into the stick's input and moves the handle to match. Press and
 * drag share one path: the point is taken into the background's local units, divided by half its
 * size, masked by axis, then limited by the dead zone and the unit circle.
 */
#include "engine/ui/joystick.h"

#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/plane_frame.h"

namespace engine {

void Joystick::SetDeadZone(float deadZone) { _deadZone = Mathf::Clamp01(deadZone); }

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
  const RectTransform* background = _background.Get();
  if (!background) return {};
  const Transform* parent = background->GetTransform().Parent();
  if (!parent) return {};
  const PlaneFrame frame = PlaneFrame::Of(parent->Object());
  Vector2 plane;
  if (!frame.IsValid() || !frame.root->TryScreenToPlane(screenPosition, plane)) return {};
  const Vector2 local = frame.ToLocal(plane);
  // The pivot sits at the pivot-weighted point between the anchors, plus the anchored position.
  const Rect r = frame.rect;
  // With a parent rectangle starting at (-400, -300) and both anchors at (0, 0), the reference is
  // that corner, so local (-250, -100) gives (150, 200).
  const Vector2 aMin = r.Min() + Vector2{background->AnchorMin().x * r.width, background->AnchorMin().y * r.height};
  const Vector2 aMax = r.Min() + Vector2{background->AnchorMax().x * r.width, background->AnchorMax().y * r.height};
  const Vector2 pivot = background->Pivot();
  const Vector2 reference = aMin + Vector2{(aMax.x - aMin.x) * pivot.x, (aMax.y - aMin.y) * pivot.y};
  return local - reference;
}

// The call is virtual, so an overridden OnDrag also handles the press.
void Joystick::OnPointerDown(const PointerEventData& eventData) { OnDrag(eventData); }

void Joystick::OnDrag(const PointerEventData& eventData) {
  RectTransform* background = _background.Get();
  if (!background) return;
  Vector2 local;
  // A point that cannot be mapped leaves the last input and handle position standing.
  if (!background->TryScreenPointToLocalPoint(eventData.position, local)) return;
  const Vector2 radius = background->LocalRect().Size() * 0.5f;
  Vector2 input{radius.x > 0 ? local.x / radius.x : 0, radius.y > 0 ? local.y / radius.y : 0};
  if (_axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (_axisOptions == AxisOptions::Vertical) input.x = 0;
  const float length = input.Magnitude();
  // Measured after the axis mask, so movement along the masked axis cannot leave the dead zone.
  // Lengths above 1 keep their direction: (1.2, 1.6) becomes (0.6, 0.8).
  if (length <= _deadZone) input = {};
  else if (length > 1) input = input / length;
  _input = input;
  if (RectTransform* handle = _handle.Get())
    handle->SetAnchoredPosition({input.x * radius.x * _handleRange, input.y * radius.y * _handleRange});
}

void Joystick::OnPointerUp(const PointerEventData& eventData) {
  (void)eventData;
  ResetInput();
}

void Joystick::ResetInput() {
  _input = {};
  if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition({});
}

}  // namespace engine
