/*
 * Supplies the reward and the cooldown event to ReceiverGate, which does the remembering, the
 * readiness check and the subscribing.
 */
#include "game/gates/player_adding_clones_gate.h"

namespace Kelvane::Gates {

void PlayerAddingClonesGate::Grant(Player::Clone::IPlayerClonesCreator& creator) { creator.AddClones(_addClonesCount); }

engine::EventSink<> PlayerAddingClonesGate::PaidRequestEvent(Player::Clone::IPlayerClonesCreator& creator) {
  return creator.OnCloneCreating();
}

}  // namespace Kelvane::Gates
