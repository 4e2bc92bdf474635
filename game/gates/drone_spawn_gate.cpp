#include "game/gates/drone_spawn_gate.h"

#include "engine/physics/collider.h"
#include "game/drones/i_drone_spawner.h"

namespace Kelvane::Gates {

void DroneSpawnGate::TriggerEntered(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  auto* spawner = other.Object().GetComponent<Drones::IDroneSpawner>();
  if (!spawner) return;
  if (!_currentDroneSpawner) {
    // One that has gone took its event, and our subscription, with it.
    _isSubscribed = false;
    _currentDroneSpawner.Reset(spawner);
    Subscribe();
  }
  GetReward();
}

void DroneSpawnGate::GetReward() {
  Drones::IDroneSpawner* spawner = _currentDroneSpawner.Get();
  if (!IsGateReady() || !spawner) return;
  spawner->TrySpawnDrone();
  OnGateTriggered();
}

// Re-enabled with a spawner already remembered, the gate listens to it again.
void DroneSpawnGate::Enabled() { Subscribe(); }

void DroneSpawnGate::Disabled() { Unsubscribe(); }

void DroneSpawnGate::Subscribe() {
  Drones::IDroneSpawner* spawner = _currentDroneSpawner.Get();
  if (_isSubscribed || !spawner) return;
  spawner->OnDroneSpawned().Add(static_cast<Gate*>(this), &DroneSpawnGate::ResetGate);
  _isSubscribed = true;
}

void DroneSpawnGate::Unsubscribe() {
  if (!_isSubscribed) return;
  _isSubscribed = false;
  if (Drones::IDroneSpawner* spawner = _currentDroneSpawner.Get())
    spawner->OnDroneSpawned().Remove(static_cast<Gate*>(this), &DroneSpawnGate::ResetGate);
}

}  // namespace Kelvane::Gates
