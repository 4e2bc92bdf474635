#pragma once
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "game/player/player_group_member.h"

namespace Kelvane {
class CharacterInfo;
namespace Weapons {
class Weapon;
}
}  // namespace Kelvane

namespace Kelvane::Player {
class CostumeTemplate;
class PlayerAnimator;
class PlayerAttacker;
class PlayerCostumeHolder;
class PlayerJump;
}  // namespace Kelvane::Player

namespace Kelvane::Player::Clone {

// A copy of the player that follows it in the ring: it wears a costume of its own (the player's,
// put on by its controller), takes up its own model of the player's weapon kind in attack mode
// and fires when the player fires. Nothing hands its attacker a target, so its shots are for
// show; the player's damage multiplier is where clones count.
//
// Costume holder, identity, attacker and jump are found on its own object at creation, where it
// puts on its costume holder's default costume.
class PlayerClone : public PlayerGroupMember {
 public:
  // Puts on `costume`, keeping the locomotion type and the weapon models (moved to the new
  // costume's attach points). Nothing without a costume.
  void ChangeCostume(const CostumeTemplate* costume);
  void ChangeLocomotionType(int locomotionTypeIndex);
  void SetLocomotionValue(float value);
  float GetLocomotionValue() const;
  void RotateTo(engine::Quaternion rotation);
  // The agent stops / starts turning the clone toward its motion.
  void EnableManualRotation();
  void DisableManualRotation();
  // Takes up its own model of the weapon's kind.
  void SetWeapon(Kelvane::Weapons::Weapon* weapon);
  void ThrowWeapon();
  // Fires while holding a weapon, from the next frame on; a dead or dying clone does not.
  void StartAttack() override;
  void StopAttack() override;
  void Disable() override;

  PlayerAnimator* Animator() const { return _animator.Get(); }
  PlayerAttacker* Attacker() const { return _attacker; }
  PlayerCostumeHolder* CostumeHolder() const { return _costumeHolder; }
  engine::NavMeshAgent* GetAgent() const { return Agent; }

  // DISABLE_DELAY seconds after its life ran out.
  engine::Event<PlayerClone&> OnAutoKill;

 protected:
  void Created() override;
  void SendAutoKillEvent() override;
  // Death animation; the weapon stops firing.
  void Kill() override;

 private:
  // Takes the worn costume's animator and hands it to the attacker and the jump.
  void ChangeAnimator();

  PlayerCostumeHolder* _costumeHolder = nullptr;
  const Kelvane::CharacterInfo* _characterInfo = nullptr;
  PlayerAttacker* _attacker = nullptr;
  PlayerJump* _jump = nullptr;
  // The costume's animator goes with the costume.
  engine::Handle<PlayerAnimator> _animator;
};

}  // namespace Kelvane::Player::Clone
