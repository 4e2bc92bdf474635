#include "game/player/player_costume_holder.h"

#include "engine/core/scene.h"
#include "engine/core/template.h"

namespace Kelvane::Player {

void PlayerCostumeHolder::SpawnCostume(const CostumeTemplate* costume) {
  if (!costume) return;
  if (Costume* old = _currentCostume.Get()) {
    // The old body must stop answering at once: it is destroyed only at the end of the frame.
    old->Object().SetActive(false);
    old->Object().Destroy();
  }
  _currentCostumeReference = costume;
  engine::GameObject& made = Object().GetScene().Instantiate(*costume, &GetTransform());
  _currentCostume = made.GetComponent<Costume>();
}

}  // namespace Kelvane::Player
