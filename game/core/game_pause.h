#pragma once

namespace Kelvane::Core {

// The game-time switch used while a full-screen advertisement covers the screen.
class GamePause {
 public:
  // Time scale 0: level clock, frame time, routines and physics stand still.
  static void Pause();
  // Time scale 1.
  static void Unpause();
};

}  // namespace Kelvane::Core
