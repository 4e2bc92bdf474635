#pragma once
#include "engine/animation/animator_hash.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Animator;
}

namespace Kelvane::Enemies {

// The enemy's animator front: the flinch when a hit lands.
class EnemyAnimator : public engine::Component {
 public:
  static constexpr const char* TAKE_DAMAGE_STATE = "Take Damage";

  // Plays "Take Damage" on layer 0 from its start, if the object has an animator.
  void TryPlayTakeDamageAnim();

 protected:
  void Created() override;

 private:
  engine::Handle<engine::Animator> _animator;
  const int _takeDamage = engine::AnimatorHash(TAKE_DAMAGE_STATE);
};

}  // namespace Kelvane::Enemies
