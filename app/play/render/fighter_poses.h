#pragma once
#include <unordered_map>

#include "app/play/render/mat4.h"
#include "engine/math/color.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace play {

// How a fighter's primitive figure moves this frame, read from its animator's states: walking
// and running bob and swing the arms at the clip's pace, a jump squashes and stretches, attacks
// and shots push the arms forward, a hit flashes, a death tips the body over until it lies flat.
struct FighterPose {
  Mat4 body;                        // world-space: applied to every part of the figure, about its feet
  float leftArm = 0, rightArm = 0;  // forward swing of each arm, degrees
  float flash = 0;                  // [0, 1]: how much the figure shows white after a hit
  bool lying = false;
};

// Remembers, between frames, each fighter's health so that a drop shows as a hit.
class FighterPoses {
 public:
  static constexpr double FLASH_SECONDS = 0.18;
  // The animator controllers of the fighters' figures.
  static constexpr const char* COSTUME = "Costume";
  static constexpr const char* ENEMY = "Enemy";
  static bool IsFighter(const engine::Animator& animator);

  // The pose of the figure whose animator is `animator` (on `figure`), at game time `now`.
  FighterPose PoseOf(const engine::GameObject& figure, const engine::Animator& animator, double now);
  // Forgets fighters not posed since the last call (they are gone or hidden).
  void EndFrame();

 private:
  struct Memory {
    float health = 0;
    double hitAt = -1;
    bool seen = false;
  };
  std::unordered_map<const engine::GameObject*, Memory> _memory;
};

}  // namespace play
