#pragma once
#include "engine/core/handle.h"
#include "game/gates/gate.h"

namespace Kelvane::Drones {
class IDroneSpawner;
}

namespace Kelvane::Gates {

// Asks the character running through it for one drone. The first drone spawner that passes is
// remembered for good, and a paid request it makes cools this gate down.
class DroneSpawnGate : public Gate {
 public:
  // Asks the remembered spawner for a drone, unless cooling down or nobody has passed yet.
  void GetReward() override;

 protected:
  void Enabled() override;
  void Disabled() override;
  void TriggerEntered(engine::Collider& other) override;

 private:
  void Subscribe();
  void Unsubscribe();

  engine::Handle<Drones::IDroneSpawner> _currentDroneSpawner;
  bool _isSubscribed = false;
};

}  // namespace Kelvane::Gates
