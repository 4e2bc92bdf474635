#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class Animator;
class Application;

// Advances the enabled animators on active objects by the frame's game time, in the order they
// were enabled, before routines resume. An animator with nothing left to do but run its clocks
// (Animator::IsStatic) is skipped without being touched, and caught up when woken.
class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(Application& app) : _app(app) {}
  int Order() const override { return SystemOrder::ANIMATION; }
  void FrameAdvance(float deltaTime) override;

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  size_t Count() const;
  // Catches up the frames a sleeping animator was skipped in; it is advanced again from then on.
  void Wake(Animator& animator);

 private:
  static constexpr int64_t AWAKE = -1;
  struct Slot {
    Handle<Animator> animator;
    // Only for asking for its memory ahead of its turn: it is reached through the handle.
    const Animator* ahead = nullptr;
  };
  // Passes the sleeper in `slot` was skipped in.
  int64_t Due(size_t slot) const;
  void WakeAll();
  void CloseHoles();

  Application& _app;
  std::vector<Slot> _animators;
  // Per slot, the pass at which it was last advanced while asleep, or AWAKE. Apart from the slots:
  // most of a crowd's animators sleep, and a pass reads only this for them (eight to a line).
  std::vector<int64_t> _asleepSince;
  // Passes so far, and the slot the running one is at.
  int64_t _passes = 0;
  size_t _passAt = SIZE_MAX;
  // Every sleeper was skipped by passes of this frame time (another one wakes them all first).
  float _sleepDelta = 0;
  size_t _sleepers = 0;
  size_t _holes = 0;
};

}  // namespace engine
