#pragma once
#include "engine/core/handle.h"
#include "game/gates/gate.h"

namespace Kelvane::Player {
class ISpeedUpable;
}

namespace Kelvane::Gates {

// Speeds up the last character that ran through it. Its own trigger only remembers who passed:
// the speed-up comes from the player's stay timer, at entry the first time and after a full stay
// later on. Never cools down.
class SpeedUpGate : public Gate {
 public:
  // Speeds up the remembered character, if one has passed.
  void GetReward() override;

 protected:
  void TriggerEntered(engine::Collider& other) override;

 private:
  engine::Handle<Player::ISpeedUpable> _currentSpeedUpable;
};

}  // namespace Kelvane::Gates
