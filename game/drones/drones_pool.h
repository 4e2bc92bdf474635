#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/pool.h"

namespace Kelvane::Drones {

class Drone;

// The drones placed in the scene for the player, and the queue of the free ones. The number
// placed is the most drones the player can ever have at once.
class DronesPool : public engine::Component {
 public:
  // Scene setting: every drone instance; all of them join the queue, in list order.
  void SetDrones(const std::vector<Drone*>& drones);
  std::vector<Drone*> Drones() const { return _pool.Members(); }
  int PoolSize() const { return static_cast<int>(_pool.MemberCount()); }

  int FreeDronesAmount() const { return static_cast<int>(_pool.FreeCount()); }
  std::vector<Drone*> GetPool() const { return _pool.FreeMembers(); }
  // Dequeues one drone; the caller checks FreeDronesAmount first (null when none is free).
  Drone* GetClones();
  // Back into the queue, at its end.
  void SetDrone(Drone* drone);

 private:
  engine::Pool<Drone> _pool;
};

}  // namespace Kelvane::Drones
