/*
 * Hands a grant on as TrySpawnDrone and offers the spawner's OnDroneSpawned as the paid request
 * event.
 */
#include "game/gates/drone_spawn_gate.h"

namespace Kelvane::Gates {

void DroneSpawnGate::Grant(Drones::IDroneSpawner& spawner) { spawner.TrySpawnDrone(); }

engine::EventSink<> DroneSpawnGate::PaidRequestEvent(Drones::IDroneSpawner& spawner) {
  return spawner.OnDroneSpawned();
}

}  // namespace Kelvane::Gates
