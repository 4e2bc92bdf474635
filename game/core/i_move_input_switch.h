#pragma once

namespace Kelvane::Core {

// What the timed level switches off when its time is up: the player's movement input
// (Kelvane::Player::PlayerInput).
class IMoveInputSwitch {
 public:
  virtual ~IMoveInputSwitch() = default;
  virtual void DisableMoveInput() = 0;
};

}  // namespace Kelvane::Core
