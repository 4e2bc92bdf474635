#pragma once

namespace engine {
class CharacterMover;
}
namespace Kelvane {
class CharacterInfo;
}

namespace Kelvane::Player {

// What the player asks of its drones' controller (Kelvane::Drones::PlayerDronesController, found on
// the player's object), so that the player does not depend on the drones it carries.
class IPlayerDrones {
 public:
  virtual ~IPlayerDrones() = default;
  // Before the player's first frame: the identity the drones' damage is credited to and the
  // character mover whose speed they fly at.
  virtual void Initialize(const Kelvane::CharacterInfo* info, engine::CharacterMover* characterController) = 0;
  virtual bool IsHasDrones() const = 0;
  // Every living drone dies, with its burst or at once.
  virtual void KillAll(bool isHasEffect) = 0;
};

}  // namespace Kelvane::Player
