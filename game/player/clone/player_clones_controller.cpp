/*
 * Moves clones between three places: the free queue of the pool, a reservation waiting for its
 * advertisement, and the list of clones around the player. AddClones and MultiplyClones take
 * clones from the pool; JoinClones puts them in the list at once for a free grant, or from
 * RewardReservation for a paid one. Removal drops the clone from the list, unhooks its event and
 * queues it again. Weapon and locomotion type are remembered here so that clones joining later
 * match those already present. Initialize has to run first, since it finds the pool.
 */
#include "game/player/clone/player_clones_controller.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/character_mover.h"
#include "game/player/clone/player_clone.h"
#include "game/player/clone/player_clone_pool.h"
#include "game/player/group_member_destination_holder.h"
#include "game/player/player_animator.h"
#include "game/player/player_costume_holder.h"
#include "game/services/ad_manager.h"
#include "game/weapons/weapon.h"

namespace Kelvane::Player::Clone {

void PlayerClonesController::Initialize(Kelvane::Player::PlayerCostumeHolder* costumeHolder,
                                        engine::CharacterMover* characterController,
                                        Kelvane::Player::PlayerAnimator* animator) {
  _pool = GetComponent<PlayerClonePool>();
  DetachGroupMembersParent();
  // The ring gets as many places as the pool has clones, so a full group still has one place per
  // clone.
  if (auto* holder = DestinationHolder(); holder && _pool) holder->InitializeMembersDestinations(_pool->PoolSize());
  _costumeHolder.Reset(costumeHolder);
  _characterController.Reset(characterController);
  _animator.Reset(animator);
  if (_pool)
    for (PlayerClone* clone : _pool->GetPool()) clone->Initialize();
}

void PlayerClonesController::ChangeAnimator(Kelvane::Player::PlayerAnimator* animator) { _animator.Reset(animator); }

void PlayerClonesController::ChangeCostumes(const Kelvane::Player::CostumeTemplate* costume) {
  // Pooled and reserved clones are passed over; JoinClones dresses them in the player's current
  // costume when they join.
  for (PlayerClone* clone : _clones) clone->ChangeCostume(costume);
}

// --- grants ------------------------------------------------------------------------------------

int PlayerClonesController::GetFreeClonesCount(int count) const {
  // Asking for 10 with 4 free gives 4; a negative count or a missing pool gives 0.
  return std::max(0, std::min(count, _pool ? _pool->FreeClonesAmount() : 0));
}

void PlayerClonesController::AddClones(int clonesCount) {
  if (!_pool) return;
  // A paid grant asks for an advertisement, after which the reward asked for before can no
  // longer come: its clones are free again for this grant.
  if (!_isFirstAddingClones) ReturnReservedClones();
  // The first-grant flag is cleared only after clones were taken, so a free grant that meets an
  // empty pool stays free for the next call. A paid one still raises the event, but requests no
  // advertisement.
  if (_pool->FreeClonesAmount() <= 0) {
    if (!_isFirstAddingClones) _onCloneCreating.Raise();
    return;
  }
  _currentPlacement = ADD_CLONES_PLACEMENT;
  SpawnClonesForReward(_pool->GetClones(GetFreeClonesCount(clonesCount)), _isFirstAddingClones);
  _isFirstAddingClones = false;
}

void PlayerClonesController::MultiplyClones(int multiplier) {
  if (!_pool) return;
  // A free grant requests no advertisement, so a reservation made by the other kind of grant stays
  // valid and is left alone.
  if (!_isFirstMultiplingClones) ReturnReservedClones();
  if (_pool->FreeClonesAmount() <= 0) {
    if (!_isFirstMultiplingClones) _onCloneCreating.Raise();
    return;
  }
  _currentPlacement = MULTIPLY_CLONES_PLACEMENT;
  // The player counts as one of the group; integer division, so 3 multiplies as 2 does.
  const int wanted = (ClonesCount() + 1) * (multiplier / 2);
  // With 4 clones and a multiplier of 2, wanted is 5 * 1 = 5, doubling the group of five; if only
  // 3 are free, 3 are taken. Dying clones still count in ClonesCount, reserved ones do not.
  SpawnClonesForReward(_pool->GetClones(GetFreeClonesCount(wanted)), _isFirstMultiplingClones);
  _isFirstMultiplingClones = false;
}

void PlayerClonesController::SpawnClonesForReward(std::vector<PlayerClone*> clones, bool isFirstSpawn) {
  if (isFirstSpawn) {
    JoinClones(clones, _currentPlacement, false);
    return;
  }
  _reservedClones = std::move(clones);
  _reservedPlacement = _currentPlacement;
  _isReservationPending = true;
  // The reservation is stored in full before the request goes out, because the reward is matched
  // against this id and the pending flag.
  const uint64_t id = ++_reservationId;
  OnClonesReserved.Raise(_reservedPlacement, ReservedClonesCount());
  _onCloneCreating.Raise();
  // The ad front keeps the action beyond this scene; the reward finds the controller through a
  // checked handle, and only the last reservation can be rewarded.
  engine::Handle<PlayerClonesController> self(this);
  ::AdManager::TryShowRewardedAd(_currentPlacement, [self, id] {
    if (PlayerClonesController* controller = self.Get()) controller->RewardReservation(id);
  });
}

void PlayerClonesController::RewardReservation(uint64_t id) {
  // If reservation 1 was returned and 2 is now pending, a late reward for 1 fails the id test. A
  // second reward for the same id fails the pending test, so clones join once per reservation.
  if (!_isReservationPending || id != _reservationId) return;
  _isReservationPending = false;
  std::vector<PlayerClone*> clones;
  // Emptying the member first means listeners of OnClonesJoined see no clones still reserved.
  clones.swap(_reservedClones);
  JoinClones(clones, _reservedPlacement, true);
}

void PlayerClonesController::ReturnReservedClones() {
  if (!_isReservationPending) return;
  _isReservationPending = false;
  std::vector<PlayerClone*> clones;
  clones.swap(_reservedClones);
  // The pool is used unchecked: both callers have returned already if it is null.
  for (PlayerClone* clone : clones) _pool->SetClone(clone);
  if (!clones.empty()) OnReservedClonesReturned.Raise(static_cast<int>(clones.size()));
}

void PlayerClonesController::JoinClones(const std::vector<PlayerClone*>& clones, const std::string& placement,
                                        bool isPaid) {
  Kelvane::Player::PlayerCostumeHolder* holder = _costumeHolder.Get();
  Kelvane::Weapons::Weapon* weapon = _currentWeapon.Get();
  for (PlayerClone* clone : clones) {
    // Both removal methods undo this subscription, so a clone that is reused does not report its
    // death twice.
    clone->OnAutoKill.Add(this, &PlayerClonesController::RemoveAndDisableClone);
    // Every new clone starts at the player and runs out to its place.
    clone->Enable(GetTransform().Position());
    if (holder) clone->ChangeCostume(holder->CurrentCostumeReference());
    // Has to follow ChangeCostume, which restores the clone's own earlier locomotion type; the
    // group's current type must win.
    clone->ChangeLocomotionType(_currentLocomotionTypeIndex);
    if (weapon) {
      clone->EnableManualRotation();
      clone->SetWeapon(weapon);
    }
    _clones.push_back(clone);
  }
  OnClonesJoined.Raise(placement, static_cast<int>(clones.size()), isPaid);
}

// --- removal -----------------------------------------------------------------------------------

void PlayerClonesController::RemoveAndDisableClone(PlayerClone& clone) {
  // Later clones move down one index, and with it one place on the ring.
  std::erase(_clones, &clone);
  clone.OnAutoKill.Remove(this, &PlayerClonesController::RemoveAndDisableClone);
  clone.Disable();
  if (_pool) _pool->SetClone(&clone);
}

// The removal step given to KillMembers: the same bookkeeping as RemoveAndDisableClone, but
// without calling Disable.
void PlayerClonesController::RemoveClone(PlayerClone& clone) {
  std::erase(_clones, &clone);
  clone.OnAutoKill.Remove(this, &PlayerClonesController::RemoveAndDisableClone);
  if (_pool) _pool->SetClone(&clone);
}

void PlayerClonesController::KillAll(bool isHasAnim) {
  // The callback erases from the very list passed in, so a change to KillMembers must allow for
  // that list shrinking as it works.
  KillMembers(_clones, isHasAnim, [this](PlayerClone& clone) { RemoveClone(clone); });
}

// --- movement ----------------------------------------------------------------------------------

void PlayerClonesController::FrameStep() {
  if (IsHasClones()) {
    if (IsMovedSinceLastFrame()) {
      const engine::CharacterMover* mover = _characterController.Get();
      MoveAroundPlayer(mover ? mover->Velocity().Magnitude() : 0.0f);
    } else if (const PlayerClone* first = _clones.front(); !first->IsDisabled() && first->GetLocomotionValue() > 0) {
      // Once per halt: the first clone still walks only until this frame.
      StopMove();
    }
  }
  // Runs even with no clones, so the first one to join is not judged by an old position.
  RememberFramePosition();
}

void PlayerClonesController::MoveAroundPlayer(float characterVelocityMagnitude) {
  const Kelvane::Player::PlayerAnimator* animator = _animator.Get();
  const float locomotion = animator ? animator->GetLocomotionValue() : 0.0f;
  MoveMembersToPlaces(_clones, characterVelocityMagnitude,
                      [locomotion](PlayerClone& clone) { clone.SetLocomotionValue(locomotion); });
}

// Clones halt where they stand instead of finishing the way to their places.
void PlayerClonesController::StopMove() {
  for (PlayerClone* clone : _clones) {
    if (clone->IsDisabled()) continue;
    clone->SetLocomotionValue(0);
    // Its own position becomes the new destination, replacing the place on the ring it was heading
    // for.
    clone->MoveTo(clone->GetTransform().Position());
    clone->SetMoveSpeed(0);
  }
}

void PlayerClonesController::AfterFrameSteps() {
  if (!_isAttackMod) return;
  const engine::Quaternion rotation = GetTransform().Rotation();
  // Manual rotation has switched off the agent's turning, so the player's rotation is copied every
  // frame.
  for (PlayerClone* clone : _clones) clone->RotateTo(rotation);
}

// --- attack mode -------------------------------------------------------------------------------

void PlayerClonesController::EnableAttackMod(int locomotionTypeIndex, Kelvane::Weapons::Weapon* weapon) {
  _currentWeapon.Reset(weapon);
  _isAttackMod = true;
  if (auto* holder = DestinationHolder()) {
    // The radius is set before the destinations are updated, so the places are laid out on the new
    // ring.
    holder->SetAttackRadius();
    holder->UpdateMembersDestinations(ClonesCount());
  }
  _currentLocomotionTypeIndex = locomotionTypeIndex;
  for (PlayerClone* clone : _clones) {
    clone->ChangeLocomotionType(locomotionTypeIndex);
    clone->EnableManualRotation();
    clone->SetWeapon(weapon);
  }
}

void PlayerClonesController::DisableAttackMod() {
  _isAttackMod = false;
  // With no weapon remembered, StartAttack does nothing and clones that join from now on come
  // unarmed.
  _currentWeapon.Reset();
  if (auto* holder = DestinationHolder()) {
    holder->SetDefaultRadius();
    holder->UpdateMembersDestinations(ClonesCount());
  }
  _currentLocomotionTypeIndex = Kelvane::Player::PlayerAnimator::UNARMED_LOCOMOTION;
  for (PlayerClone* clone : _clones) {
    clone->ChangeLocomotionType(Kelvane::Player::PlayerAnimator::UNARMED_LOCOMOTION);
    clone->DisableManualRotation();
    clone->ThrowWeapon();
  }
}

void PlayerClonesController::StartAttack() {
  if (!_currentWeapon) return;
  for (PlayerClone* clone : _clones) clone->StartAttack();
}

void PlayerClonesController::StopAttack() {
  // No weapon check here, so firing can be stopped even after the remembered weapon is gone.
  for (PlayerClone* clone : _clones) clone->StopAttack();
}

}  // namespace Kelvane::Player::Clone
