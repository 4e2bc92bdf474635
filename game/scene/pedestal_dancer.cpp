#include "game/scene/pedestal_dancer.h"

#include "engine/animation/animator.h"

namespace Kelvane {

void PedestalDancer::Created() {
  // Content puts the dancer beside its animator; without one there is nothing to play.
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->Play(_animName, 0, 0);
}

}  // namespace Kelvane
