#pragma once
#include "engine/core/handle.h"
#include "game/gates/gate.h"

namespace Kelvane::Player::Clone {
class IPlayerClonesCreator;
}

namespace Kelvane::Gates {

// Adds a fixed number of clones to the character running through it. The first clones creator
// that passes is remembered for good, and a paid request it makes cools this gate down.
class PlayerAddingClonesGate : public Gate {
 public:
  static constexpr int DEFAULT_ADD_CLONES_COUNT = 2;

  void SetAddClonesCount(int count) { _addClonesCount = count; }
  int AddClonesCount() const { return _addClonesCount; }

  // Asks the remembered creator for the clones, unless cooling down or nobody has passed yet.
  void GetReward() override;

 protected:
  void Enabled() override;
  void Disabled() override;
  void TriggerEntered(engine::Collider& other) override;

 private:
  void Subscribe();
  void Unsubscribe();

  int _addClonesCount = DEFAULT_ADD_CLONES_COUNT;
  engine::Handle<Player::Clone::IPlayerClonesCreator> _currentClonesCreator;
  bool _isSubscribed = false;
};

}  // namespace Kelvane::Gates
