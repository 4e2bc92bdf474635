#pragma once
#include "game/gates/i_drone_spawner.h"
#include "game/gates/receiver_gate.h"

namespace Kelvane::Gates {

// Asks the character running through it for one drone. The first drone spawner that passes is
// remembered for good, and a paid request it makes cools this gate down.
class DroneSpawnGate : public ReceiverGate<Drones::IDroneSpawner> {
 protected:
  void Grant(Drones::IDroneSpawner& spawner) override;
  engine::EventSink<> PaidRequestEvent(Drones::IDroneSpawner& spawner) override;
};

}  // namespace Kelvane::Gates
