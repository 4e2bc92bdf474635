/*
 * Looks up the object's animator once at creation, then restarts the flinch state through it on
 * each call.
 */
#include "game/enemies/enemy_animator.h"

#include "engine/animation/animator.h"

namespace Kelvane::Enemies {

void EnemyAnimator::Created() { _animator.Reset(GetComponent<engine::Animator>()); }

void EnemyAnimator::TryPlayTakeDamageAnim() {
  if (engine::Animator* animator = _animator.Get()) animator->Play(_takeDamage, 0, 0);
}

}  // namespace Kelvane::Enemies
