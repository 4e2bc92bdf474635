#include "game/gates/player_adding_clones_gate.h"

#include "engine/physics/collider.h"
#include "game/player/clone/i_player_clones_creator.h"

namespace Kelvane::Gates {

void PlayerAddingClonesGate::TriggerEntered(engine::Collider& other) {
  if (!IsActiveAndEnabled()) return;
  auto* creator = other.Object().GetComponent<Player::Clone::IPlayerClonesCreator>();
  if (!creator) return;
  if (!_currentClonesCreator) {
    // One that has gone took its event, and our subscription, with it.
    _isSubscribed = false;
    _currentClonesCreator.Reset(creator);
    Subscribe();
  }
  GetReward();
}

void PlayerAddingClonesGate::GetReward() {
  Player::Clone::IPlayerClonesCreator* creator = _currentClonesCreator.Get();
  if (!IsGateReady() || !creator) return;
  creator->AddClones(_addClonesCount);
  OnGateTriggered();
}

// Re-enabled with a creator already remembered, the gate listens to it again.
void PlayerAddingClonesGate::Enabled() { Subscribe(); }

void PlayerAddingClonesGate::Disabled() { Unsubscribe(); }

void PlayerAddingClonesGate::Subscribe() {
  Player::Clone::IPlayerClonesCreator* creator = _currentClonesCreator.Get();
  if (_isSubscribed || !creator) return;
  creator->OnCloneCreating().Add(static_cast<Gate*>(this), &PlayerAddingClonesGate::ResetGate);
  _isSubscribed = true;
}

void PlayerAddingClonesGate::Unsubscribe() {
  if (!_isSubscribed) return;
  _isSubscribed = false;
  if (Player::Clone::IPlayerClonesCreator* creator = _currentClonesCreator.Get())
    creator->OnCloneCreating().Remove(static_cast<Gate*>(this), &PlayerAddingClonesGate::ResetGate);
}

}  // namespace Kelvane::Gates
