#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/player/i_costume_holder.h"
#include "game/player/i_re_spawnable.h"

namespace engine {
class NavMeshAgent;
}

class Health;

namespace Kelvane {
class CharacterInfo;
class GroundChecker;
namespace Enemies {
class EnemiesHolder;
}
namespace Weapons {
class Weapon;
class WeaponsHolder;
}  // namespace Weapons
}  // namespace Kelvane

namespace Kelvane::Player {
class PlayerAnimator;
class PlayerAttacker;
class PlayerCostumeHolder;
class PlayerCostumesGiversHolder;
class PlayerJump;
class PlayersReSpawner;
}  // namespace Kelvane::Player

namespace Kelvane::Player::Fake {

class FakePlayerMover;

// The brain of a bot player. Each frame it picks a goal: first a costume zone, then a weapon
// pick-up, then an enemy to hunt; it walks there with its navigation agent and, close enough,
// stands and shoots every quarter of a second with hits that never miss. A bot carrying a
// FlagInvader hunts differently: it roams its area and shoots only enemies that come within
// reach, changing target after a few shots and resting after a kill. At death it drops its
// weapon and asks its respawner for a respawn; the brain comes back on a random moment later.
class FakePlayer : public engine::Component, public ICostumeHolder, public IReSpawnable {
  // What the frame step reads every frame comes first, beside the component state the frame loop
  // has just read: a thousand bots a frame then take a few cache lines each instead of many.
  PlayerAttacker* _attacker = nullptr;
  FakePlayerMover* _mover = nullptr;
  Kelvane::GroundChecker* _groundChecker = nullptr;
  PlayerJump* _jump = nullptr;
  engine::NavMeshAgent* _agent = nullptr;
  bool _isDead = true;
  bool _isCostumeSelected = false;
  bool _isProcessAttack = false;
  // The agent lost its path at the respawn: the goal in hand is sent again even if it stayed put.
  bool _isGoalLost = false;
  int _selectedCostumeIndex = 0;
  engine::Vector3 _currentTargetPosition;
  engine::Vector3 _lastMoveTargetPosition;
  // On the costume worn, which a costume change destroys.
  engine::Handle<PlayerAnimator> _animator;
  engine::Handle<::Health> _currentEnemyTarget;
  float _attackTimer = 0;
  bool _isFlagInvaderLogic = false;

 public:
  static constexpr int MIN_ATTACK_COUNT_TO_CHANGE_TARGET = 3;   // inclusive
  static constexpr int MAX_ATTACK_COUNT_TO_CHANGE_TARGET = 10;  // exclusive
  static constexpr float MIN_DISTANCE_TO_ATTACK = 10.0f;        // world units, normal bots
  static constexpr float MAX_DISTANCE_TO_ATTACK = 20.0f;        // world units, flag invaders
  static constexpr float TIME_BETWEEN_SHOOT = 0.25f;            // seconds of game time
  static constexpr float MIN_RE_SPAWN_DELAY = 0.0f;             // seconds before the brain is on
  static constexpr float MAX_RE_SPAWN_DELAY = 1.0f;
  static constexpr float DEFAULT_ATTACK_DELAY = 5.0f;  // seconds a flag invader rests

  // Scene settings: where the bot finds costume zones, weapons and enemies.
  void SetCostumeGiver(PlayerCostumesGiversHolder* costumeGiver);
  void SetWeaponsHolder(Kelvane::Weapons::WeaponsHolder* weaponsHolder);
  void SetEnemiesHolder(Kelvane::Enemies::EnemiesHolder* enemiesHolder);
  PlayerCostumesGiversHolder* GetCostumeGiver() const { return _costumeGiver.Get(); }
  Kelvane::Weapons::WeaponsHolder* GetWeaponsHolder() const { return _weaponsHolder.Get(); }
  Kelvane::Enemies::EnemiesHolder* GetEnemiesHolder() const { return _enemiesHolder.Get(); }

  // ICostumeHolder: any costume zone the bot walks into dresses it; bots are never giants.
  void TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) override;
  bool IsMain() const override { return false; }
  // IReSpawnable
  engine::EventSink<IReSpawnable*> OnNeedReSpawn() override { return _onNeedReSpawn; }
  // Back at the spawn pose with full health; the brain comes on 0 to 1 s later.
  void ReSpawn() override;

  // The brain is off: before its first start, and from death until the delay after a respawn.
  bool IsDead() const { return _isDead; }
  bool IsFlagInvaderLogic() const { return _isFlagInvaderLogic; }
  bool IsCostumeSelected() const { return _isCostumeSelected; }
  // Standing and shooting.
  bool IsProcessAttack() const { return _isProcessAttack; }
  int SelectedCostumeIndex() const { return _selectedCostumeIndex; }
  // Shots since the last target change (flag invaders), and the count that changes it.
  int AttackCount() const { return _attackCount; }
  int AttackCountToChangeTarget() const { return _attackCountToChangeTarget; }
  float AttackDelay() const { return _attackDelay; }
  // Level-clock time before which a flag invader chooses no new enemy.
  double NextAttackTime() const { return _nextAttackTime; }
  float AttackTimer() const { return _attackTimer; }
  Health* CurrentEnemyTarget() const { return _currentEnemyTarget.Get(); }
  Kelvane::Weapons::Weapon* TargetWeapon() const { return _targetWeapon.Get(); }
  engine::Vector3 CurrentTargetPosition() const { return _currentTargetPosition; }
  engine::Vector3 SpawnPosition() const { return _spawnPosition; }
  engine::Quaternion SpawnRotation() const { return _spawnRotation; }
  // The animator of the costume worn.
  PlayerAnimator* Animator() const { return _animator.Get(); }

  // For observers (the simulator's trace), raised after the brain decided.
  // A new enemy to hunt was chosen.
  engine::Event<FakePlayer&, Health&> OnEnemyTargetChosen;
  // The bot stopped to shoot at its enemy.
  engine::Event<FakePlayer&, Health&> OnAttackStarted;
  // A weapon pick-up to walk to was chosen.
  engine::Event<FakePlayer&, Kelvane::Weapons::Weapon&> OnWeaponTargetChosen;
  // The brain came on (at the start and after each respawn's delay).
  engine::Event<FakePlayer&> OnBrainStarted;
  // The bot respawned (it stands at its spawn pose, the brain still off).
  engine::Event<FakePlayer&> OnReSpawned;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  void GoToCostume();
  void GoToWeapon();
  void Hunt();
  void ChooseEnemy();
  void StartAttack(Health& enemy);
  void Attack();
  void StopAttack();
  void EnableAttackMod();
  void DisableAttackMod();
  void ChangeAnimator();
  void EquipWeapons();
  void UpdateLocomotion();
  // Handler of the health's OnDead.
  void OnDead();
  int RandomCostumeIndex();
  void StartBrain();
  engine::Routine EnableAIWithRandomDelay();
  double Now() const;

  // Scene settings.
  engine::Handle<PlayerCostumesGiversHolder> _costumeGiver;
  engine::Handle<Kelvane::Weapons::WeaponsHolder> _weaponsHolder;
  engine::Handle<Kelvane::Enemies::EnemiesHolder> _enemiesHolder;

  // Collaborators on the bot's own object, found at creation.
  PlayerCostumeHolder* _costumeHolder = nullptr;
  Kelvane::CharacterInfo* _characterInfo = nullptr;
  PlayersReSpawner* _reSpawner = nullptr;
  ::Health* _health = nullptr;

  engine::Event<IReSpawnable*> _onNeedReSpawn;
  engine::Handle<Kelvane::Weapons::Weapon> _targetWeapon;
  engine::Quaternion _spawnRotation;
  engine::Vector3 _spawnPosition;
  int _attackCount = 0;
  int _attackCountToChangeTarget = 0;
  const float _attackDelay = DEFAULT_ATTACK_DELAY;
  double _nextAttackTime = 0;
  // The pending start of the brain, stopped by a death that comes first.
  engine::RoutineHandle _brainStart;
};

}  // namespace Kelvane::Player::Fake
