#pragma once
#include <deque>
#include <vector>

#include "engine/core/component.h"

namespace Kelvane::Drones {

class Drone;

// The drones placed in the scene for the player, and the queue of the free ones. The number
// placed is the most drones the player can ever have at once.
class DronesPool : public engine::Component {
 public:
  // Scene setting: every drone instance; all of them join the queue, in list order.
  void SetDrones(const std::vector<Drone*>& drones);
  const std::vector<Drone*>& Drones() const { return _drones; }
  int PoolSize() const { return static_cast<int>(_drones.size()); }

  int FreeDronesAmount() const { return static_cast<int>(_dronesPool.size()); }
  const std::deque<Drone*>& GetPool() const { return _dronesPool; }
  // Dequeues one drone; the caller checks FreeDronesAmount first (null when none is free).
  Drone* GetClones();
  // Back into the queue, at its end.
  void SetDrone(Drone* drone);

 private:
  std::vector<Drone*> _drones;
  std::deque<Drone*> _dronesPool;
};

}  // namespace Kelvane::Drones
