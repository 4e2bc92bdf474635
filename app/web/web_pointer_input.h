#pragma once
#include <map>
#include <vector>

#include "engine/core/input.h"

namespace web {

// Turns the page's touches and mouse into engine pointer events: screen units (device pixels of
// the canvas times `unitsPerPixel`), origin bottom left, y up (the page counts CSS pixels from the
// top left, y down). Each touch is a pointer of its own, however many are down at once, and the
// mouse's main button one more. Pointer ids match the window's (app/play/sdl_pointer_input.h).
class WebPointerInput {
 public:
  static constexpr int MOUSE_POINTER = 1'000'000;
  static constexpr int FIRST_FINGER_POINTER = 1'000'001;
  enum class Phase { Down, Move, Up };

  // The canvas in CSS pixels, its drawing buffer in device pixels, and screen units per device pixel.
  void SetSizes(double cssWidth, double cssHeight, int bufferWidth, int bufferHeight, float unitsPerPixel);
  // One changed touch point, `touch` being the browser's identifier, at CSS pixels in the canvas.
  void Touch(Phase phase, long touch, double x, double y, std::vector<engine::PointerEvent>& out);
  void Mouse(Phase phase, double x, double y, std::vector<engine::PointerEvent>& out);
  // Lifts every pointer that is down (the tab was hidden or lost the focus).
  void ReleaseAll(std::vector<engine::PointerEvent>& out);
  size_t TouchesDown() const { return _touches.size(); }

 private:
  engine::Vector2 FromCss(double x, double y) const;
  int FreeFingerPointer() const;

  double _cssWidth = 1, _cssHeight = 1;
  int _bufferWidth = 1, _bufferHeight = 1;
  float _unitsPerPixel = 1.0f;
  bool _mouseDown = false;
  engine::Vector2 _mouseAt;
  struct Finger {
    int pointer = 0;
    engine::Vector2 at;
  };
  std::map<long, Finger> _touches;
};

}  // namespace web
