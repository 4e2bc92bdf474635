#pragma once
#include "engine/math/vector2.h"

namespace engine {

// The running application's screen, in pixels (origin bottom left, y up).
class Screen {
 public:
  static Vector2 Size();
  static int Width();
  static int Height();
};

}  // namespace engine
