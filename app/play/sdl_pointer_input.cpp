/*
 * Converts SDL mouse and touch events into press, drag and release events for the engine, keeping
 * a record of which pointers are down and where each was last seen. SetSizes supplies the scale
 * both coordinate helpers use, so it has to run again when the window or drawable changes size.
 * Translate updates the record along with the events it appends, and ReleaseAll empties that same
 * record.
 */
#include "app/play/sdl_pointer_input.h"

#include <algorithm>
#include <set>

namespace play {

using engine::PointerEvent;
using engine::Vector2;

void SdlPointerInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
                               float unitsPerPixel) {
  // Zero, negative and NaN scales fall back to 1.
  _unitsPerPixel = unitsPerPixel > 0 ? unitsPerPixel : 1.0f;
  // At least 1, because FromWindow divides by the window size.
  _windowWidth = std::max(1, windowWidth);
  _windowHeight = std::max(1, windowHeight);
  _drawableWidth = std::max(1, drawableWidth);
  _drawableHeight = std::max(1, drawableHeight);
}

Vector2 SdlPointerInput::FromWindow(float x, float y) const {
  // Points to pixels (high-density screens have more pixels than points), then flip y.
  const float px = x * static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth);
  const float py = y * static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight);
  // With an 800x600 window, a 1600x1200 drawable and a scale of 1, the point (100, 50) becomes
  // pixel (200, 100) and comes out as (200, 1100).
  return Vector2{px, static_cast<float>(_drawableHeight) - py} * _unitsPerPixel;
}

Vector2 SdlPointerInput::FromNormalized(float x, float y) const {
  return Vector2{x * static_cast<float>(_drawableWidth), (1.0f - y) * static_cast<float>(_drawableHeight)} *
         _unitsPerPixel;
}

int SdlPointerInput::FreeFingerPointer() const {
  std::set<int> used;
  // The map is ordered by SDL's finger id, not by pointer number, so the numbers are gathered
  // first: with 1'000'001 and 1'000'003 taken, the result is 1'000'002.
  for (const auto& [id, f] : _fingers) used.insert(f.pointer);
  int pointer = FIRST_FINGER_POINTER;
  while (used.count(pointer)) ++pointer;
  return pointer;
}

bool SdlPointerInput::Translate(const SDL_Event& e, std::vector<PointerEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const Vector2 at = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        // A press while down (a release lost outside the window) lifts the old press first.
        if (_mouseDown) out.push_back({PointerEvent::Kind::Release, MOUSE_POINTER, _mouseAt});
        _mouseDown = true;
        _mouseAt = at;
        out.push_back({PointerEvent::Kind::Press, MOUSE_POINTER, at});
      } else if (_mouseDown) {
        _mouseDown = false;
        _mouseAt = at;
        out.push_back({PointerEvent::Kind::Release, MOUSE_POINTER, at});
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      if (!_mouseDown) return true;
      _mouseAt = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      out.push_back({PointerEvent::Kind::Drag, MOUSE_POINTER, _mouseAt});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const Vector2 at = FromNormalized(e.tfinger.x, e.tfinger.y);
      auto it = _fingers.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger still on record lifts the old press where it was last seen.
        // Erasing it before FreeFingerPointer runs frees its number for the new press.
        if (it != _fingers.end()) {
          out.push_back({PointerEvent::Kind::Release, it->second.pointer, it->second.at});
          _fingers.erase(it);
        }
        const int pointer = FreeFingerPointer();
        _fingers[e.tfinger.fingerId] = {pointer, at};
        out.push_back({PointerEvent::Kind::Press, pointer, at});
      } else if (it != _fingers.end()) {
        it->second.at = at;
        if (e.type == SDL_FINGERMOTION) {
          out.push_back({PointerEvent::Kind::Drag, it->second.pointer, at});
        } else {
          out.push_back({PointerEvent::Kind::Release, it->second.pointer, at});
          _fingers.erase(it);
        }
      }
      return true;
    }
    default: return false;
  }
}

void SdlPointerInput::ReleaseAll(std::vector<PointerEvent>& out) {
  if (_mouseDown) out.push_back({PointerEvent::Kind::Release, MOUSE_POINTER, _mouseAt});
  _mouseDown = false;
  for (const auto& [id, finger] : _fingers) out.push_back({PointerEvent::Kind::Release, finger.pointer, finger.at});
  // With the record empty, a later motion or lift of the same finger appends nothing, so its
  // release is not sent twice.
  _fingers.clear();
}

}  // namespace play
