#include "game/player/clone/player_clone_pool.h"

#include <algorithm>

namespace Kelvane::Player::Clone {

void PlayerClonePool::SetClones(const std::vector<PlayerClone*>& clones) {
  _clones.clear();
  for (PlayerClone* clone : clones)
    if (clone) _clones.push_back(clone);
  _clonesPool.assign(_clones.begin(), _clones.end());
}

std::vector<PlayerClone*> PlayerClonePool::GetClones(int amount) {
  std::vector<PlayerClone*> taken;
  const int count = std::clamp(amount, 0, FreeClonesAmount());
  taken.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    taken.push_back(_clonesPool.front());
    _clonesPool.pop_front();
  }
  return taken;
}

void PlayerClonePool::SetClone(PlayerClone* clone) {
  // A clone is never queued twice, or two grants would hand out the same one.
  if (!clone || std::find(_clonesPool.begin(), _clonesPool.end(), clone) != _clonesPool.end()) return;
  _clonesPool.push_back(clone);
}

}  // namespace Kelvane::Player::Clone
