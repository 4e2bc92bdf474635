#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/gates/i_drone_spawner.h"
#include "game/player/i_player_drones.h"
#include "game/player/player_group_controller.h"

namespace engine {
class CharacterMover;
}

namespace Kelvane {
class CharacterInfo;
namespace Projectiles {
class ProjectilesPool;
}
}  // namespace Kelvane

namespace Kelvane::Drones {

class Drone;
class DronesPool;
class DronesTargetFinder;

// The player's drones: it hands them out of its pool (DronesPool on the same object) when a gate
// grants one, runs them around the player in the ring and takes them back when they die. While
// its target finder lists enemies it fires a volley every attack delay at the one nearest to
// the player: every living drone shoots a bolt (for show) and the controller deals each listed
// drone's damage, credited to the player. The first drone is free; every later one is taken out
// of the pool and waits for a rewarded advertisement.
//
// A reward that never comes would keep its drone out of the pool for good. The ad front runs only
// the action of the last request, so the drone goes back to the pool just before this controller
// asks for its next advertisement, and that request may hand it out again.
class PlayerDronesController : public Kelvane::Player::PlayerGroupController,
                               public IDroneSpawner,
                               public Kelvane::Player::IPlayerDrones {
 public:
  static constexpr const char* DRONE_PLACEMENT = "drone";
  static constexpr float DEFAULT_ATTACK_DELAY = 0.25f;  // seconds of level clock between volleys
  static constexpr float DEFAULT_ATTACK_DAMAGE = 0.1f;  // per drone and volley

  // Scene settings. Without a bolt pool the one in the scene is used.
  void SetProjectilesPool(Kelvane::Projectiles::ProjectilesPool* pool);
  Kelvane::Projectiles::ProjectilesPool* GetProjectilesPool() const { return _projectilesPool.Get(); }
  void SetTargetFinder(DronesTargetFinder* finder);
  DronesTargetFinder* TargetFinder() const { return _targetFinder.Get(); }
  void SetAttackDelay(float seconds) { _attackDelay = seconds; }
  void SetAttackDamage(float damage) { _attackDamage = damage; }
  float AttackDelay() const { return _attackDelay; }
  float AttackDamage() const { return _attackDamage; }

  // Called by the player before its first frame: the identity the damage is credited to and its
  // character mover (whose speed the drones fly at). Pools every drone and makes the ring.
  void Initialize(const Kelvane::CharacterInfo* info, engine::CharacterMover* characterController) override;
  // Every living drone dies, with its burst (it leaves the scene DISABLE_DELAY seconds later) or
  // at once. Dying drones are left to their own removal.
  void KillAll(bool isHasEffect) override;

  // IDroneSpawner
  engine::EventSink<> OnDroneSpawned() override { return _onDroneSpawned; }
  void TrySpawnDrone() override;

  // Living and dying drones, in the order they joined; drone i flies to place i of the ring.
  const std::vector<Drone*>& Drones() const { return _drones; }
  int DronesCount() const { return static_cast<int>(_drones.size()); }
  bool IsHasDrones() const override { return !_drones.empty(); }
  DronesPool* Pool() const { return _dronesPool; }
  // A drone is out of the pool for the reward asked for last.
  bool IsDroneReserved() const { return _reservedDrone != nullptr; }

  // A drone joined the player; true when an advertisement paid for it.
  engine::Event<bool> OnDroneJoined;
  // A drone was taken out of the pool for a rewarded advertisement.
  engine::Event<> OnDroneReserved;
  // The drone of a reward that can no longer come went back to the pool.
  engine::Event<> OnReservedDroneReturned;

 protected:
  // Finds the pool and detaches the drones' parent.
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void FrameStep() override;

 private:
  void ListenToFinder();
  void StopListeningToFinder();
  void StartAttack();
  void StopAttack();
  void SpawnDrone(Drone& drone, bool isPaid);
  void RewardReservation(uint64_t id);
  void ReturnReservedDrone();
  void RemoveAnDisableDrone(Drone& drone);
  void RemoveDrone(Drone& drone);
  void ProcessAttack();
  void ProcessMovement();

  engine::Handle<Kelvane::Projectiles::ProjectilesPool> _projectilesPool;
  engine::Handle<DronesTargetFinder> _targetFinder;
  float _attackDelay = DEFAULT_ATTACK_DELAY;
  float _attackDamage = DEFAULT_ATTACK_DAMAGE;

  std::vector<Drone*> _drones;
  engine::Handle<engine::CharacterMover> _characterController;
  engine::Handle<const Kelvane::CharacterInfo> _characterInfo;
  DronesPool* _dronesPool = nullptr;
  bool _isFirstDrone = true;
  double _nextAttackTime = 0;
  engine::Event<> _onDroneSpawned;
  // The finder the attack handlers were added to, so they are removed from the same one.
  engine::Handle<DronesTargetFinder> _listenedFinder;

  // The one reservation that may still be rewarded.
  Drone* _reservedDrone = nullptr;
  uint64_t _reservationId = 0;
};

}  // namespace Kelvane::Drones
