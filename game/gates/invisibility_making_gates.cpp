/*
 * Makes whoever enters the trigger invisible: the entrant's IInvisibility goes into a handle, and
 * the same GetReward that outside callers use then acts on it.
 */
#include "game/gates/invisibility_making_gates.h"

#include "engine/physics/collider.h"
#include "game/gates/i_invisibility.h"

namespace Kelvane::Gates {

void InvisibilityMakingGates::TriggerEntered(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  auto* invisibility = other.Object().GetComponent<Player::IInvisibility>();
  if (!invisibility) return;
  _currentInvisibility.Reset(invisibility);
  GetReward();
}

void InvisibilityMakingGates::GetReward() {
  Player::IInvisibility* invisibility = _currentInvisibility.Get();
  // With nobody remembered, or the remembered one gone, the gate does not count as triggered.
  if (!invisibility) return;
  invisibility->TryEnableInvisibility();
  OnGateTriggered();
}

}  // namespace Kelvane::Gates
