#include "game/drones/drones_pool.h"

#include <algorithm>

namespace Kelvane::Drones {

void DronesPool::SetDrones(const std::vector<Drone*>& drones) {
  _drones.clear();
  for (Drone* drone : drones)
    if (drone) _drones.push_back(drone);
  _dronesPool.assign(_drones.begin(), _drones.end());
}

Drone* DronesPool::GetClones() {
  if (_dronesPool.empty()) return nullptr;
  Drone* drone = _dronesPool.front();
  _dronesPool.pop_front();
  return drone;
}

void DronesPool::SetDrone(Drone* drone) {
  // A drone is never queued twice, or two grants would hand out the same one.
  if (!drone || std::find(_dronesPool.begin(), _dronesPool.end(), drone) != _dronesPool.end()) return;
  _dronesPool.push_back(drone);
}

}  // namespace Kelvane::Drones
