#pragma once
#include "engine/core/handle.h"
#include "game/gates/gate.h"

namespace Kelvane::Player {
class IInvisibility;
}

namespace Kelvane::Gates {

// Makes the character running through it invisible, at once through its own trigger (and again
// through the player's stay timer after a full stay). Never cools down.
class InvisibilityMakingGates : public Gate {
 public:
  // Makes the last character that passed invisible, if one has.
  void GetReward() override;

 protected:
  void TriggerEntered(engine::Collider& other) override;

 private:
  engine::Handle<Player::IInvisibility> _currentInvisibility;
};

}  // namespace Kelvane::Gates
