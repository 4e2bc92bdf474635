/*
 * Carries out one clone's part of what its controller orders: wearing a costume, moving its
 * animation, holding a weapon, firing and dying. The worn costume supplies the animator, so each
 * costume change passes through ChangeAnimator, which hands the new one to the attacker and the
 * jump before weapons are equipped on the costume's attach points. Attacker, jump, agent and
 * animator may each be absent, and the calls that need them then do nothing.
 */
#include "game/player/clone/player_clone.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/combat/character_info.h"
#include "game/player/costume.h"
#include "game/player/player_animator.h"
#include "game/player/player_attacker.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_jump.h"

namespace Kelvane::Player::Clone {

void PlayerClone::Created() {
  PlayerGroupMember::Created();
  _costumeHolder = GetComponent<PlayerCostumeHolder>();
  _characterInfo = GetComponent<Kelvane::CharacterInfo>();
  _attacker = GetComponent<PlayerAttacker>();
  _jump = GetComponent<PlayerJump>();
  // Without a costume holder there is no costume to take an animator or attach points from, so the
  // attacker and the jump are left uninitialized.
  if (!_costumeHolder) return;
  _costumeHolder->SpawnDefaultCostume();
  ChangeAnimator();
  if (Costume* costume = _costumeHolder->CurrentCostume(); costume && _attacker)
    _attacker->EquipWeapons(costume->PistolParent(), costume->AssaultRifleParent(), costume->FlamethrowerParent());
}

void PlayerClone::ChangeAnimator() {
  Costume* costume = _costumeHolder ? _costumeHolder->CurrentCostume() : nullptr;
  _animator.Reset(costume ? costume->Animator() : nullptr);
  if (_attacker) _attacker->Initialize(_animator.Get(), _characterInfo, nullptr);
  if (_jump) _jump->Initialize(_animator.Get());
}

void PlayerClone::ChangeCostume(const CostumeTemplate* costume) {
  if (!costume || !_costumeHolder) return;
  PlayerAnimator* old = _animator.Get();
  // Read before SpawnCostume, because the value lives in the old costume's animator; the last line
  // of this method puts it into the new one.
  const int locomotionTypeIndex = old ? old->GetCurrentLocomotionTypeIndex() : PlayerAnimator::UNARMED_LOCOMOTION;
  // The weapon models come off before the costume carrying them is replaced, and go onto the new
  // attach points once the attacker has its new animator.
  if (_attacker) _attacker->DepriveWeapons();
  _costumeHolder->SpawnCostume(costume);
  ChangeAnimator();
  if (Costume* worn = _costumeHolder->CurrentCostume(); worn && _attacker)
    _attacker->EquipWeapons(worn->PistolParent(), worn->AssaultRifleParent(), worn->FlamethrowerParent());
  ChangeLocomotionType(locomotionTypeIndex);
}

void PlayerClone::ChangeLocomotionType(int locomotionTypeIndex) {
  if (PlayerAnimator* animator = _animator.Get()) animator->ChangeLocomotionType(locomotionTypeIndex);
}

void PlayerClone::SetLocomotionValue(float value) {
  if (PlayerAnimator* animator = _animator.Get()) animator->SetLocomotionValue(value);
}

float PlayerClone::GetLocomotionValue() const {
  PlayerAnimator* animator = _animator.Get();
  return animator ? animator->GetLocomotionValue() : 0.0f;
}

void PlayerClone::RotateTo(engine::Quaternion rotation) { GetTransform().SetRotation(rotation); }

void PlayerClone::EnableManualRotation() {
  if (Agent) Agent->SetUpdateRotation(false);
}

void PlayerClone::DisableManualRotation() {
  if (Agent) Agent->SetUpdateRotation(true);
}

void PlayerClone::SetWeapon(Kelvane::Weapons::Weapon* weapon) {
  if (_attacker) _attacker->TrySetNewWeapon(weapon, false);
}

void PlayerClone::ThrowWeapon() {
  if (_attacker) _attacker->TryForceThrowWeapon();
}

void PlayerClone::StartAttack() {
  if (IsDisabled()) return;
  if (_attacker && _attacker->IsHasWeapon()) _attacker->StartAttack();
}

// Unlike StartAttack this does not test IsDisabled, so Kill can still stop the fire after the base
// class has handled the death.
void PlayerClone::StopAttack() {
  if (_attacker && _attacker->IsHasWeapon()) _attacker->StopAttack();
}

void PlayerClone::Kill() {
  PlayerGroupMember::Kill();
  // A clone playing its death does not go on firing.
  StopAttack();
  if (PlayerAnimator* animator = _animator.Get()) animator->DeadAnim();
}

void PlayerClone::Disable() {
  // Clones are reused, and joining the player turns manual rotation on when there is a weapon but
  // does not turn it off. Handing rotation back to the agent and dropping the weapon here keeps
  // attack mode from leaking into the next use.
  DisableManualRotation();
  if (_attacker) {
    _attacker->StopAttack();
    _attacker->TryForceThrowWeapon();
  }
  PlayerGroupMember::Disable();
}

void PlayerClone::SendAutoKillEvent() { OnAutoKill.Raise(*this); }

}  // namespace Kelvane::Player::Clone
