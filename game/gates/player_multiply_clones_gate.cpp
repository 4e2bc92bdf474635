/*
 * Plugs multiplication into ReceiverGate's grant flow: with 3 clones, the default multiplier of 2
 * asks for 4 more.
 */
#include "game/gates/player_multiply_clones_gate.h"

namespace Kelvane::Gates {

void PlayerMultiplyClonesGate::Grant(Player::Clone::IPlayerClonesCreator& creator) {
  creator.MultiplyClones(_clonesMultiplier);
}

engine::EventSink<> PlayerMultiplyClonesGate::PaidRequestEvent(Player::Clone::IPlayerClonesCreator& creator) {
  return creator.OnCloneCreating();
}

}  // namespace Kelvane::Gates
