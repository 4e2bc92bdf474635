#pragma once
#include "engine/math/vector2.h"

namespace engine {

// What a pointer handler learns of a press, drag or release, in screen pixels (origin bottom
// left, y up).
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  // Movement since this pointer's previous event (zero on a press).
  Vector2 delta;
  // Where the pointer went down.
  Vector2 pressPosition;
};

}  // namespace engine
