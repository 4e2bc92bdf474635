/*
 * Plays the shot animation on the animator it was given, if any.
 */
#include "game/weapons/firearm_animator.h"

namespace Kelvane::Weapons {

void FirearmAnimator::ShootAnim() {
  if (engine::Animator* animator = _animator.Get()) animator->Play(SHOOT, 0, 0);
}

}  // namespace Kelvane::Weapons
