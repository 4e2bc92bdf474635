#pragma once
#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Kelvane::Player {

// The animator front worn with every costume: it names the parameters and states the game uses,
// and turns the clips' footstep and blow events into game events. It must sit on the object of
// the animator it drives, where that animator's events arrive.
class PlayerAnimator : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  static constexpr int BASE_LAYER_INDEX = 0;      // full-body locomotion and the bare-handed attack
  static constexpr int SHOOTING_LAYER_INDEX = 1;  // the shooting states

  static constexpr int LOCOMOTION_VALUE = engine::Animator::StringToHash("locomotion");
  static constexpr int LOCOMOTION_TYPE = engine::Animator::StringToHash("locomotionType");
  static constexpr int CHANGE_WEAPON = engine::Animator::StringToHash("changeWeapon");
  static constexpr int IS_JUMP = engine::Animator::StringToHash("isJump");
  static constexpr int IS_FREE_FALL = engine::Animator::StringToHash("isFreeFall");
  static constexpr int IS_JUMP_LAND = engine::Animator::StringToHash("isJumpLand");
  static constexpr int DEAD = engine::Animator::StringToHash("dead");
  static constexpr int UNARMED_ATTACK = engine::Animator::StringToHash("Unarmed Attack");
  static constexpr int PISTOL_SHOOT = engine::Animator::StringToHash("Pistol Shoot");
  static constexpr int ASSAULT_RIFLE_SHOOT = engine::Animator::StringToHash("Assault Rifle Shoot");

  // Locomotion types: unarmed, pistol, and the rifle set used by every other weapon.
  static constexpr int UNARMED_LOCOMOTION = -1;
  static constexpr int PISTOL_LOCOMOTION = 0;
  static constexpr int RIFLE_LOCOMOTION = 1;

  // Scene setting: the costume model's animator; the one on this object when not set.
  void SetAnimator(engine::Animator* animator) { _animator.Reset(animator); }
  engine::Animator* GetAnimator() const { return Target(); }

  // 0 standing, 1 full speed.
  void SetLocomotionValue(float value);
  float GetLocomotionValue() const;
  // Sets the type and always fires "changeWeapon", also when the type does not change.
  void ChangeLocomotionType(int index);
  int GetCurrentLocomotionTypeIndex() const;
  void IsJumpAnim(bool state);
  void IsFreeFallAnim(bool state);
  // Set every frame to whether the character is grounded.
  void IsJumpLandAnim(bool state);
  void DeadAnim();
  // Each plays its state from the start, also when it is playing now.
  void UnarmedAttackAnim();
  void PistolShootAnim();
  void AssaultRifleShootAnim();
  // Every parameter and state back to the animator's defaults.
  void Reset();

  // Animation-event targets placed in the clips.
  void AE_PlayFootstepSound();
  void AE_UnarmedAttack();
  void DeclareAnimationEvents(engine::AnimationEventTable& table) override;

  engine::Event<> OnPlayFootstepSound;
  engine::Event<> OnUnarmedAttack;

 private:
  engine::Animator* Target() const;

  engine::Handle<engine::Animator> _animator;
};

}  // namespace Kelvane::Player
