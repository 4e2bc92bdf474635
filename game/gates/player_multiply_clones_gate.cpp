#include "game/gates/player_multiply_clones_gate.h"

#include "engine/physics/collider.h"
#include "game/player/clone/i_player_clones_creator.h"

namespace Kelvane::Gates {

void PlayerMultiplyClonesGate::TriggerEntered(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  auto* creator = other.Object().GetComponent<Player::Clone::IPlayerClonesCreator>();
  if (!creator) return;
  if (!_currentCloneCreator) {
    // One that has gone took its event, and our subscription, with it.
    _isSubscribed = false;
    _currentCloneCreator.Reset(creator);
    Subscribe();
  }
  GetReward();
}

void PlayerMultiplyClonesGate::GetReward() {
  Player::Clone::IPlayerClonesCreator* creator = _currentCloneCreator.Get();
  if (!IsGateReady() || !creator) return;
  creator->MultiplyClones(_clonesMultiplier);
  OnGateTriggered();
}

// Re-enabled with a creator already remembered, the gate listens to it again.
void PlayerMultiplyClonesGate::Enabled() { Subscribe(); }

void PlayerMultiplyClonesGate::Disabled() { Unsubscribe(); }

void PlayerMultiplyClonesGate::Subscribe() {
  Player::Clone::IPlayerClonesCreator* creator = _currentCloneCreator.Get();
  if (_isSubscribed || !creator) return;
  creator->OnCloneCreating().Add(static_cast<Gate*>(this), &PlayerMultiplyClonesGate::ResetGate);
  _isSubscribed = true;
}

void PlayerMultiplyClonesGate::Unsubscribe() {
  if (!_isSubscribed) return;
  _isSubscribed = false;
  if (Player::Clone::IPlayerClonesCreator* creator = _currentCloneCreator.Get())
    creator->OnCloneCreating().Remove(static_cast<Gate*>(this), &PlayerMultiplyClonesGate::ResetGate);
}

}  // namespace Kelvane::Gates
