#pragma once
#include <deque>
#include <vector>

#include "engine/core/component.h"

namespace Kelvane::Player::Clone {

class PlayerClone;

// The clones placed in the scene for the player, and the queue of the free ones. The number
// placed is the most clones the player can ever have at once.
class PlayerClonePool : public engine::Component {
 public:
  // Scene setting: every clone instance; all of them join the queue, in list order.
  void SetClones(const std::vector<PlayerClone*>& clones);
  const std::vector<PlayerClone*>& Clones() const { return _clones; }
  int PoolSize() const { return static_cast<int>(_clones.size()); }

  int FreeClonesAmount() const { return static_cast<int>(_clonesPool.size()); }
  const std::deque<PlayerClone*>& GetPool() const { return _clonesPool; }
  // Dequeues `amount` clones in queue order (never more than are free).
  std::vector<PlayerClone*> GetClones(int amount);
  // Back into the queue, at its end.
  void SetClone(PlayerClone* clone);

 private:
  std::vector<PlayerClone*> _clones;
  std::deque<PlayerClone*> _clonesPool;
};

}  // namespace Kelvane::Player::Clone
