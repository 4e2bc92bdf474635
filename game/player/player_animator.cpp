/*
 * Passes animation requests on to one engine animator, which Target looks up anew for each call.
 * Without an animator the requests do nothing and the getters return 0 and -1. In the other
 * direction, clip events reach the AE_ methods through the declared table and are raised again as
 * the public events.
 */
#include "game/player/player_animator.h"

namespace Kelvane::Player {

// The animator set by SetAnimator wins; if none is set, or it is gone, the one on this object is
// used, and that may be null too.
engine::Animator* PlayerAnimator::Target() const {
  if (engine::Animator* animator = _animator.Get()) return animator;
  return GetComponent<engine::Animator>();
}

void PlayerAnimator::SetLocomotionValue(float value) {
  if (engine::Animator* animator = Target()) animator->SetFloat(LOCOMOTION_VALUE, value);
}

float PlayerAnimator::GetLocomotionValue() const {
  engine::Animator* animator = Target();
  return animator ? animator->GetFloat(LOCOMOTION_VALUE) : 0.0f;
}

void PlayerAnimator::ChangeLocomotionType(int index) {
  engine::Animator* animator = Target();
  if (!animator) return;
  // The type goes in before the trigger, so the transition it fires finds the new value.
  animator->SetInteger(LOCOMOTION_TYPE, index);
  animator->SetTrigger(CHANGE_WEAPON);
}

int PlayerAnimator::GetCurrentLocomotionTypeIndex() const {
  engine::Animator* animator = Target();
  return animator ? animator->GetInteger(LOCOMOTION_TYPE) : UNARMED_LOCOMOTION;
}

void PlayerAnimator::IsJumpAnim(bool state) {
  if (engine::Animator* animator = Target()) animator->SetBool(IS_JUMP, state);
}

void PlayerAnimator::IsFreeFallAnim(bool state) {
  if (engine::Animator* animator = Target()) animator->SetBool(IS_FREE_FALL, state);
}

void PlayerAnimator::IsJumpLandAnim(bool state) {
  if (engine::Animator* animator = Target()) animator->SetBool(IS_JUMP_LAND, state);
}

void PlayerAnimator::DeadAnim() {
  if (engine::Animator* animator = Target()) animator->SetTrigger(DEAD);
}

void PlayerAnimator::UnarmedAttackAnim() {
  if (engine::Animator* animator = Target()) animator->Play(UNARMED_ATTACK, BASE_LAYER_INDEX, 0);
}

void PlayerAnimator::PistolShootAnim() {
  if (engine::Animator* animator = Target()) animator->Play(PISTOL_SHOOT, SHOOTING_LAYER_INDEX, 0);
}

void PlayerAnimator::AssaultRifleShootAnim() {
  if (engine::Animator* animator = Target()) animator->Play(ASSAULT_RIFLE_SHOOT, SHOOTING_LAYER_INDEX, 0);
}

void PlayerAnimator::Reset() {
  if (engine::Animator* animator = Target()) animator->Rebind();
}

void PlayerAnimator::AE_PlayFootstepSound() { OnPlayFootstepSound.Raise(); }

void PlayerAnimator::AE_UnarmedAttack() { OnUnarmedAttack.Raise(); }

// The strings must match the event names in the clips exactly, or the clips' calls do not find
// these methods.
void PlayerAnimator::DeclareAnimationEvents(engine::AnimationEventTable& table) {
  table.Add("AE_PlayFootstepSound", this, &PlayerAnimator::AE_PlayFootstepSound);
  table.Add("AE_UnarmedAttack", this, &PlayerAnimator::AE_UnarmedAttack);
}

}  // namespace Kelvane::Player
