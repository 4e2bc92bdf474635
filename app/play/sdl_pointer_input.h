#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <vector>

#include "engine/core/input.h"

namespace play {

// Turns SDL mouse and finger events into engine pointer events: screen units (pixels of the
// drawable times `unitsPerPixel`), origin bottom left, y up (SDL counts from the top left, y down). Each finger is a
// pointer of its own and the mouse's left button one more; the mouse events SDL makes up from touches, and the touches
// it makes up from the mouse, are dropped so that no press arrives twice.
class SdlPointerInput {
 public:
  static constexpr int MOUSE_POINTER = 1'000'000;
  // Fingers take the lowest free id from here; far above the simulator's own finger ids.
  static constexpr int FIRST_FINGER_POINTER = 1'000'001;

  // The window's size in screen points (mouse coordinates), its drawable in pixels, and the
  // engine's screen units per drawable pixel.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, float unitsPerPixel = 1.0f);
  // Appends the pointer events `e` stands for; false when it is no pointer event.
  bool Translate(const SDL_Event& e, std::vector<engine::PointerEvent>& out);
  // Lifts every pointer that is down (the window lost the focus, or the scene changed under it).
  void ReleaseAll(std::vector<engine::PointerEvent>& out);
  bool IsMouseDown() const { return _mouseDown; }
  size_t FingersDown() const { return _fingers.size(); }

 private:
  engine::Vector2 FromWindow(float x, float y) const;
  engine::Vector2 FromNormalized(float x, float y) const;
  int FreeFingerPointer() const;

  int _windowWidth = 1, _windowHeight = 1, _drawableWidth = 1, _drawableHeight = 1;
  float _unitsPerPixel = 1.0f;
  bool _mouseDown = false;
  engine::Vector2 _mouseAt;
  struct Finger {
    int pointer = 0;
    engine::Vector2 at;
  };
  std::map<SDL_FingerID, Finger> _fingers;
};

}  // namespace play
