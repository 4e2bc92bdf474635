#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pool.h"

namespace Kelvane::Player::Clone {

class PlayerClone;

// The clones placed in the scene for the player, and the queue of the free ones. The number
// placed is the most clones the player can ever have at once.
class PlayerClonePool : public engine::Component {
 public:
  // Scene setting: every clone instance; all of them join the queue, in list order.
  void SetClones(const std::vector<PlayerClone*>& clones);
  std::vector<PlayerClone*> Clones() const { return _pool.Members(); }
  int PoolSize() const { return static_cast<int>(_pool.MemberCount()); }

  int FreeClonesAmount() const { return static_cast<int>(_pool.FreeCount()); }
  std::vector<PlayerClone*> GetPool() const { return _pool.FreeMembers(); }
  // Dequeues `amount` clones in queue order (never more than are free).
  std::vector<PlayerClone*> GetClones(int amount);
  // Back into the queue, at its end.
  void SetClone(PlayerClone* clone);

 private:
  engine::Pool<PlayerClone> _pool;
};

}  // namespace Kelvane::Player::Clone
