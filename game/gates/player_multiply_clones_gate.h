#pragma once
#include "engine/core/handle.h"
#include "game/gates/gate.h"

namespace Kelvane::Player::Clone {
class IPlayerClonesCreator;
}

namespace Kelvane::Gates {

// Multiplies the group of the character running through it (the creator decides how many clones
// that makes). The first clones creator that passes is remembered for good, and a paid request it
// makes cools this gate down.
class PlayerMultiplyClonesGate : public Gate {
 public:
  static constexpr int DEFAULT_CLONES_MULTIPLIER = 2;

  void SetClonesMultiplier(int multiplier) { _clonesMultiplier = multiplier; }
  int ClonesMultiplier() const { return _clonesMultiplier; }

  // Asks the remembered creator to multiply, unless cooling down or nobody has passed yet.
  void GetReward() override;

 protected:
  void Enabled() override;
  void Disabled() override;
  void TriggerEntered(engine::Collider& other) override;

 private:
  void Subscribe();
  void Unsubscribe();

  int _clonesMultiplier = DEFAULT_CLONES_MULTIPLIER;
  engine::Handle<Player::Clone::IPlayerClonesCreator> _currentCloneCreator;
  bool _isSubscribed = false;
};

}  // namespace Kelvane::Gates
