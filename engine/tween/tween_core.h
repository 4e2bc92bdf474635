#pragma once
#include <cstdint>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/inline_function.h"
#include "engine/math/easing.h"

namespace engine {

enum class LoopType {
  // Each repetition starts again from the start value.
  Restart,
  // Repetitions alternate forward and back.
  Yoyo,
};

// A tween's update and completion handlers.
using TweenHandler = InlineFunction<void()>;

namespace detail {

// One tween, shared by the TweenSystem (while it runs) and the Tween handles to it. Each kind of
// tween is a subclass holding its target and values in place; pop-ups start tweens all through a
// run, so their memory comes from the block pool.
struct TweenCore : PoolAllocated {
  virtual ~TweenCore() = default;
  // Reads the start values when the tween starts (after its delay); false once the target is gone.
  virtual bool Begin() { return true; }
  // Writes the value for eased progress (0 start, 1 end); false once the target is gone.
  virtual bool Apply(float p) = 0;

  float duration = 0;
  float delay = 0;
  Ease ease = DEFAULT_EASE;
  int loops = 1;  // -1: without end
  LoopType loopType = LoopType::Restart;

  TweenHandler onUpdate;
  TweenHandler onComplete;

  // Identity for killing all tweens of a target (the target's most derived address).
  const void* target = nullptr;
  // The object whose destruction kills the tween; unlinked tweens end with the scene.
  Handle<GameObject> link;
  bool linked = false;
  // A component target (a colour target) whose destruction kills the tween as well.
  Handle<Component> component;
  bool hasComponent = false;

  int64_t createdFrame = 0;
  double delayLeft = 0;
  double elapsed = 0;  // seconds into the current repetition
  int completedLoops = 0;
  bool started = false;
  bool finished = false;
  bool paused = false;

  bool TargetsAlive() const {
    return (!linked || link.Get() != nullptr) && (!hasComponent || component.Get() != nullptr);
  }
  // Lets go of the handlers (and what they hold) once nothing can call them any more.
  virtual void Release() {
    onUpdate = nullptr;
    onComplete = nullptr;
  }
};

}  // namespace detail
}  // namespace engine
