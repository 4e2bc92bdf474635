#pragma once
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Kelvane::Weapons {

// Plays a firearm model's own shot animation.
class FirearmAnimator : public engine::Component {
 public:
  static constexpr int SHOOT = engine::Animator::StringToHash("Fire");

  // Scene setting: the model's animator.
  void SetAnimator(engine::Animator* animator) { _animator.Reset(animator); }
  engine::Animator* GetAnimator() const { return _animator.Get(); }

  // "Fire" on layer 0 from its start, also when it is playing now.
  void ShootAnim();

 private:
  engine::Handle<engine::Animator> _animator;
};

}  // namespace Kelvane::Weapons
