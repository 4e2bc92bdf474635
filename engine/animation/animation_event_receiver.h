#pragma once
#include "engine/animation/animation_event_table.h"

namespace engine {

// A component that animation events can call. Declare the targets once; the animator on the same
// object calls every declared operation whose name an event carries:
//   void DeclareAnimationEvents(engine::AnimationEventTable& table) override {
//     table.Add("AE_PlayFootstepSound", this, &PlayerAnimator::AE_PlayFootstepSound);
//   }
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void DeclareAnimationEvents(AnimationEventTable& table) = 0;
};

}  // namespace engine
