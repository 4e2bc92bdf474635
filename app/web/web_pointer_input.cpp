/*
 * Turns page input into streams of press, drag and release events, appended to the vector the
 * caller passes in. One record per touch and a single one for the mouse say which pointers are
 * down, so a drag or release goes out only after its press. Positions pass through FromCss, which
 * depends on the sizes last given to SetSizes.
 */
#include "app/web/web_pointer_input.h"

#include <algorithm>
#include <set>

namespace web {

using engine::PointerEvent;
using engine::Vector2;

void WebPointerInput::SetSizes(double cssWidth, double cssHeight, int bufferWidth, int bufferHeight,
                               float unitsPerPixel) {
  // The lower bounds keep FromCss from dividing by zero when the canvas has no size.
  _cssWidth = std::max(1.0, cssWidth);
  _cssHeight = std::max(1.0, cssHeight);
  _bufferWidth = std::max(1, bufferWidth);
  _bufferHeight = std::max(1, bufferHeight);
  _unitsPerPixel = unitsPerPixel > 0 ? unitsPerPixel : 1.0f;
}

Vector2 WebPointerInput::FromCss(double x, double y) const {
  // CSS pixels to the buffer's device pixels (the device pixel ratio), then flip y.
  const double px = x * _bufferWidth / _cssWidth;
  const double py = y * _bufferHeight / _cssHeight;
  // With an 800 × 450 CSS canvas, a 1600 × 900 buffer and 1.2 units per pixel, CSS (200, 100) is
  // device pixel (400, 200), 700 from the bottom, and so (480, 840) in screen units.
  return Vector2{static_cast<float>(px), static_cast<float>(_bufferHeight - py)} * _unitsPerPixel;
}

// Takes the lowest number no finger holds: with 1'000'001 and 1'000'003 down, the next finger gets
// 1'000'002.
int WebPointerInput::FreeFingerPointer() const {
  std::set<int> used;
  for (const auto& [id, f] : _touches) used.insert(f.pointer);
  int pointer = FIRST_FINGER_POINTER;
  while (used.count(pointer)) ++pointer;
  return pointer;
}

void WebPointerInput::Touch(Phase phase, long touch, double x, double y, std::vector<PointerEvent>& out) {
  const Vector2 at = FromCss(x, y);
  auto it = _touches.find(touch);
  if (phase == Phase::Down) {
    // A touch id seen again while down (its end was lost) lifts the old one first.
    if (it != _touches.end()) {
      // Released where it was last seen, and erased before the search below, so the new press may
      // take the same number.
      out.push_back({PointerEvent::Kind::Release, it->second.pointer, it->second.at});
      _touches.erase(it);
    }
    const int pointer = FreeFingerPointer();
    _touches[touch] = {pointer, at};
    out.push_back({PointerEvent::Kind::Press, pointer, at});
    return;
  }
  // A touch without a record, such as one already lifted by ReleaseAll, gives no events.
  if (it == _touches.end()) return;
  it->second.at = at;
  if (phase == Phase::Move) {
    out.push_back({PointerEvent::Kind::Drag, it->second.pointer, at});
  } else {
    out.push_back({PointerEvent::Kind::Release, it->second.pointer, at});
    _touches.erase(it);
  }
}

void WebPointerInput::Mouse(Phase phase, double x, double y, std::vector<PointerEvent>& out) {
  const Vector2 at = FromCss(x, y);
  switch (phase) {
    case Phase::Down:
      if (_mouseDown) out.push_back({PointerEvent::Kind::Release, MOUSE_POINTER, _mouseAt});
      _mouseDown = true;
      _mouseAt = at;
      out.push_back({PointerEvent::Kind::Press, MOUSE_POINTER, at});
      break;
    case Phase::Move:
      // Moves arrive with no button held too; only those after a press are drags.
      if (!_mouseDown) return;
      _mouseAt = at;
      out.push_back({PointerEvent::Kind::Drag, MOUSE_POINTER, at});
      break;
    case Phase::Up:
      if (!_mouseDown) return;
      _mouseDown = false;
      _mouseAt = at;
      out.push_back({PointerEvent::Kind::Release, MOUSE_POINTER, at});
      break;
  }
}

void WebPointerInput::ReleaseAll(std::vector<PointerEvent>& out) {
  if (_mouseDown) out.push_back({PointerEvent::Kind::Release, MOUSE_POINTER, _mouseAt});
  _mouseDown = false;
  for (const auto& [id, finger] : _touches) out.push_back({PointerEvent::Kind::Release, finger.pointer, finger.at});
  _touches.clear();
}

}  // namespace web
