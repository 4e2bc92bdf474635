#pragma once
#include "game/gates/i_player_clones_creator.h"
#include "game/gates/receiver_gate.h"

namespace Kelvane::Gates {

// Adds a fixed number of clones to the character running through it. The first clones creator
// that passes is remembered for good, and a paid request it makes cools this gate down.
class PlayerAddingClonesGate : public ReceiverGate<Player::Clone::IPlayerClonesCreator> {
 public:
  static constexpr int DEFAULT_ADD_CLONES_COUNT = 2;

  void SetAddClonesCount(int count) { _addClonesCount = count; }
  int AddClonesCount() const { return _addClonesCount; }

 protected:
  void Grant(Player::Clone::IPlayerClonesCreator& creator) override;
  engine::EventSink<> PaidRequestEvent(Player::Clone::IPlayerClonesCreator& creator) override;

 private:
  int _addClonesCount = DEFAULT_ADD_CLONES_COUNT;
};

}  // namespace Kelvane::Gates
