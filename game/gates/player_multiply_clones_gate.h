#pragma once
#include "game/gates/i_player_clones_creator.h"
#include "game/gates/receiver_gate.h"

namespace Kelvane::Gates {

// Multiplies the group of the character running through it (the creator decides how many clones
// that makes). The first clones creator that passes is remembered for good, and a paid request it
// makes cools this gate down.
class PlayerMultiplyClonesGate : public ReceiverGate<Player::Clone::IPlayerClonesCreator> {
 public:
  static constexpr int DEFAULT_CLONES_MULTIPLIER = 2;

  void SetClonesMultiplier(int multiplier) { _clonesMultiplier = multiplier; }
  int ClonesMultiplier() const { return _clonesMultiplier; }

 protected:
  void Grant(Player::Clone::IPlayerClonesCreator& creator) override;
  engine::EventSink<> PaidRequestEvent(Player::Clone::IPlayerClonesCreator& creator) override;

 private:
  int _clonesMultiplier = DEFAULT_CLONES_MULTIPLIER;
};

}  // namespace Kelvane::Gates
