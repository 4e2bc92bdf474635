#include "game/player/clone/player_clone_pool.h"

#include <algorithm>

#include "game/player/clone/player_clone.h"

namespace Kelvane::Player::Clone {

void PlayerClonePool::SetClones(const std::vector<PlayerClone*>& clones) { _pool.Assign(clones); }

std::vector<PlayerClone*> PlayerClonePool::GetClones(int amount) {
  std::vector<PlayerClone*> taken;
  const int count = std::clamp(amount, 0, FreeClonesAmount());
  taken.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (PlayerClone* clone = _pool.Take()) taken.push_back(clone);
  return taken;
}

void PlayerClonePool::SetClone(PlayerClone* clone) {
  // A clone is never queued twice, or two grants would hand out the same one.
  if (clone) _pool.Return(*clone);
}

}  // namespace Kelvane::Player::Clone
