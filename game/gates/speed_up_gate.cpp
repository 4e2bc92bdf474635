/*
 * Splits the work in two: the trigger stores the entrant's ISpeedUpable, and a later GetReward
 * call speeds it up.
 */
#include "game/gates/speed_up_gate.h"

#include "engine/physics/collider.h"
#include "game/gates/i_speed_upable.h"

namespace Kelvane::Gates {

void SpeedUpGate::TriggerEntered(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  // An object without an ISpeedUpable leaves the earlier one remembered.
  if (auto* speedUpable = other.Object().GetComponent<Player::ISpeedUpable>()) _currentSpeedUpable.Reset(speedUpable);
}

void SpeedUpGate::GetReward() {
  Player::ISpeedUpable* speedUpable = _currentSpeedUpable.Get();
  if (!speedUpable) return;
  speedUpable->SpeedUp();
  OnGateTriggered();
}

}  // namespace Kelvane::Gates
