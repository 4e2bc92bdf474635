#include "game/drones/drones_pool.h"

#include "game/drones/drone.h"

namespace Kelvane::Drones {

void DronesPool::SetDrones(const std::vector<Drone*>& drones) { _pool.Assign(drones); }

Drone* DronesPool::GetClones() { return _pool.Take(); }

void DronesPool::SetDrone(Drone* drone) {
  // A drone is never queued twice, or two grants would hand out the same one.
  if (drone) _pool.Return(*drone);
}

}  // namespace Kelvane::Drones
