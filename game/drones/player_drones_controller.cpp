/*
 * Takes the player's drones from grant to removal. TrySpawnDrone draws one from the pool and
 * either joins it at once or reserves it until the advertisement's reward reaches
 * RewardReservation. SpawnDrone then appends it to _drones, the list that volleys, movement and
 * KillAll work on. The target finder's two events start and stop the drones' attack, while
 * FrameStep asks the finder itself when a volley is due. Both removal routes end the OnAutoKill
 * subscription before the drone goes back to the pool.
 */
#include "game/drones/player_drones_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/character_mover.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/drones/drone.h"
#include "game/drones/drones_pool.h"
#include "game/drones/drones_target_finder.h"
#include "game/player/group_member_destination_holder.h"
#include "game/projectiles/projectile.h"
#include "game/projectiles/projectiles_pool.h"
#include "game/services/ad_manager.h"

namespace Kelvane::Drones {

// --- settings and start ------------------------------------------------------------------------

void PlayerDronesController::SetProjectilesPool(Kelvane::Projectiles::ProjectilesPool* pool) {
  _projectilesPool.Reset(pool);
}

void PlayerDronesController::SetTargetFinder(DronesTargetFinder* finder) {
  // Needed for a null finder: ListenToFinder returns early on null, so the old finder would keep
  // its handlers.
  StopListeningToFinder();
  _targetFinder.Reset(finder);
  if (IsActiveAndEnabled()) ListenToFinder();
}

void PlayerDronesController::Created() {
  PlayerGroupController::Created();
  _dronesPool = GetComponent<DronesPool>();
  DetachGroupMembersParent();
}

void PlayerDronesController::Enabled() { ListenToFinder(); }

void PlayerDronesController::Disabled() { StopListeningToFinder(); }

void PlayerDronesController::ListenToFinder() {
  DronesTargetFinder* finder = _targetFinder.Get();
  // Enabled and SetTargetFinder can both lead here; the same finder is not subscribed twice, or
  // each event would run its handler twice.
  if (!finder || _listenedFinder == finder) return;
  StopListeningToFinder();
  finder->OnFindFirstTarget.Add(this, &PlayerDronesController::StartAttack);
  finder->OnEmpty.Add(this, &PlayerDronesController::StopAttack);
  _listenedFinder.Reset(finder);
}

void PlayerDronesController::StopListeningToFinder() {
  if (DronesTargetFinder* finder = _listenedFinder.Get()) {
    finder->OnFindFirstTarget.Remove(this, &PlayerDronesController::StartAttack);
    finder->OnEmpty.Remove(this, &PlayerDronesController::StopAttack);
  }
  _listenedFinder.Reset();
}

void PlayerDronesController::Initialize(const Kelvane::CharacterInfo* info,
                                        engine::CharacterMover* characterController) {
  _characterInfo.Reset(info);
  _characterController.Reset(characterController);
  // The scene's bolt pool may be built after the player; by now every object exists.
  if (!_projectilesPool)
    _projectilesPool.Reset(Object().GetScene().FindComponent<Kelvane::Projectiles::ProjectilesPool>(true));
  // The ring gets a place for each placed drone, not just the free ones, because _drones can grow
  // to that number.
  if (auto* holder = DestinationHolder(); holder && _dronesPool)
    holder->InitializeMembersDestinations(_dronesPool->PoolSize());
  if (_dronesPool)
    for (Drone* drone : _dronesPool->GetPool()) drone->Initialize();
}

// --- grants ------------------------------------------------------------------------------------

void PlayerDronesController::TrySpawnDrone() {
  if (!_dronesPool) return;
  // A paid grant asks for an advertisement, after which the reward asked for before can no
  // longer come: its drone is free again for this grant.
  if (!_isFirstDrone) ReturnReservedDrone();
  // Counted after the return above. With three drones placed, two flying and one reserved, the
  // free count is 0 before the return and 1 after it, so the grant goes on. With none free,
  // _isFirstDrone stays as it is and the free grant is kept.
  if (_dronesPool->FreeDronesAmount() <= 0) {
    if (!_isFirstDrone) _onDroneSpawned.Raise();
    return;
  }
  Drone* drone = _dronesPool->GetClones();
  if (_isFirstDrone) {
    SpawnDrone(*drone, false);
    _isFirstDrone = false;
    return;
  }
  _reservedDrone = drone;
  // The callback carries its own number: after a second request raises _reservationId from 1 to 2,
  // a late reward with 1 is ignored. Drone and number are stored before the request, so a reward
  // that came during the call would find them.
  const uint64_t id = ++_reservationId;
  OnDroneReserved.Raise();
  _onDroneSpawned.Raise();
  // The ad front keeps the action beyond this scene; the reward finds the controller through a
  // checked handle, and only the last reservation can be rewarded.
  engine::Handle<PlayerDronesController> self(this);
  ::AdManager::TryShowRewardedAd(DRONE_PLACEMENT, [self, id] {
    if (PlayerDronesController* controller = self.Get()) controller->RewardReservation(id);
  });
}

void PlayerDronesController::RewardReservation(uint64_t id) {
  if (!_reservedDrone || id != _reservationId) return;
  // Cleared before the spawn, so a repeated reward finds nothing and a grant made by an
  // OnDroneJoined listener does not return this drone to the pool.
  Drone* drone = std::exchange(_reservedDrone, nullptr);
  SpawnDrone(*drone, true);
}

void PlayerDronesController::ReturnReservedDrone() {
  if (!_reservedDrone) return;
  _dronesPool->SetDrone(std::exchange(_reservedDrone, nullptr));
  OnReservedDroneReturned.Raise();
}

void PlayerDronesController::SpawnDrone(Drone& drone, bool isPaid) {
  // Added at each spawn and removed at each removal, so a drone that is used again has one
  // subscription.
  drone.OnAutoKill.Add(this, &PlayerDronesController::RemoveAnDisableDrone);
  drone.Enable(GetTransform().Position());
  _drones.push_back(&drone);
  OnDroneJoined.Raise(isPaid);
}

// --- removal -----------------------------------------------------------------------------------

void PlayerDronesController::RemoveAnDisableDrone(Drone& drone) {
  std::erase(_drones, &drone);
  drone.OnAutoKill.Remove(this, &PlayerDronesController::RemoveAnDisableDrone);
  drone.Disable();
  if (_dronesPool) _dronesPool->SetDrone(&drone);
}

// The removal KillAll hands to KillMembers. Unlike RemoveAnDisableDrone, it does not call Disable
// itself.
void PlayerDronesController::RemoveDrone(Drone& drone) {
  std::erase(_drones, &drone);
  drone.OnAutoKill.Remove(this, &PlayerDronesController::RemoveAnDisableDrone);
  if (_dronesPool) _dronesPool->SetDrone(&drone);
}

void PlayerDronesController::KillAll(bool isHasEffect) {
  KillMembers(_drones, isHasEffect, [this](Drone& drone) { RemoveDrone(drone); });
}

// --- attack and movement -----------------------------------------------------------------------

void PlayerDronesController::StartAttack() {
  for (Drone* drone : _drones) drone->StartAttack();
}

void PlayerDronesController::StopAttack() {
  for (Drone* drone : _drones) drone->StopAttack();
}

void PlayerDronesController::FrameStep() {
  if (IsHasDrones()) {
    ProcessAttack();
    ProcessMovement();
  }
  // Remembered even without drones, and after the movement step: done earlier, the comparison
  // would see no movement; skipped, the first drone would be compared with an old position.
  RememberFramePosition();
}

void PlayerDronesController::ProcessAttack() {
  DronesTargetFinder* finder = _targetFinder.Get();
  if (!finder || !finder->IsHasTargets()) return;
  const double now = App().GetTime().LevelTime();
  if (!engine::Time::IsLater(now, _nextAttackTime)) return;
  // Can be null although IsHasTargets was true, because the finder drops destroyed entries only in
  // this call. The damage is one hit after the loop: three listed drones at 0.1 deal 0.3. A kill
  // can empty the finder and run StopAttack, which would make the drones forget their target in
  // the middle of the volley.
  if (Health* target = finder->GetNearbyTarget()) {
    Kelvane::Projectiles::ProjectilesPool* bolts = _projectilesPool.Get();
    for (Drone* drone : _drones) {
      if (drone->IsDisabled()) continue;
      drone->SetAttackTarget(&target->Object());
      drone->LookAtTarget();
      engine::Transform* muzzle = drone->ProjectilePoint();
      if (!bolts || !muzzle) continue;
      if (Kelvane::Projectiles::Projectile* bolt = bolts->Get()) bolt->Shoot(*muzzle);
    }
    // Dying drones still count for their last second.
    if (const Kelvane::CharacterInfo* info = _characterInfo.Get())
      target->TryTakeDamage(*info, _attackDamage * static_cast<float>(_drones.size()));
  }
  // Counted from this frame, not from the time the volley was due, so a slow frame brings no extra
  // volleys. At level time 10.0 with a delay of 0.25, the next is due after 10.25.
  _nextAttackTime = now + _attackDelay;
}

void PlayerDronesController::ProcessMovement() {
  if (!IsMovedSinceLastFrame()) return;
  const engine::CharacterMover* mover = _characterController.Get();
  // Without a mover the drones are given speed 0.
  MoveMembersToPlaces(_drones, mover ? mover->Velocity().Magnitude() : 0.0f);
}

}  // namespace Kelvane::Drones
