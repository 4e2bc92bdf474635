/*
 * Steers a bot by a chain of goals checked every frame: the goal methods write the current target
 * position, and the frame step then either fires, sends that position to the mover, or lets the
 * bot wander. Creation collects the components and dresses the bot, enabling hooks up the attacker
 * and health events, and the first frame records the spawn pose and starts the brain after a
 * delay. Death clears the goals and asks for a respawn, which puts the bot back and starts the
 * delay again. While the brain is off, the frame step does nothing.
 */
#include "game/player/fake/fake_player.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/enemies/enemies_holder.h"
#include "game/match/flag_invader.h"
#include "game/player/costume.h"
#include "game/player/costume_template.h"
#include "game/player/fake/fake_player_mover.h"
#include "game/player/fake/player_costumes_givers_holder.h"
#include "game/player/ground_checker.h"
#include "game/player/player_animator.h"
#include "game/player/player_attacker.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_jump.h"
#include "game/player/players_re_spawner.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapons_holder.h"

namespace Kelvane::Player::Fake {

namespace {

// Below this squared distance two goals are the same goal.
constexpr float SAME_GOAL_SQR_DISTANCE = 1e-10f;
// A flag invader closer than this (squared, world units) to its roaming goal picks another.
constexpr float ROAM_GOAL_REACHED_SQR_DISTANCE = 1.0f;

// Squared distances are compared with squared limits, which saves a root: the same-goal limit of
// 1e-10 stands for 0.00001 units.
float SqrDistance(engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude(); }

}  // namespace

void FakePlayer::SetCostumeGiver(PlayerCostumesGiversHolder* costumeGiver) { _costumeGiver.Reset(costumeGiver); }
void FakePlayer::SetWeaponsHolder(Kelvane::Weapons::WeaponsHolder* weaponsHolder) {
  _weaponsHolder.Reset(weaponsHolder);
}
void FakePlayer::SetEnemiesHolder(Kelvane::Enemies::EnemiesHolder* enemiesHolder) {
  _enemiesHolder.Reset(enemiesHolder);
}

double FakePlayer::Now() const { return App().GetTime().LevelTime(); }

// --- lifecycle -------------------------------------------------------------------------------

void FakePlayer::Created() {
  // Decided once, here: a FlagInvader added to the object later does not change how the bot hunts.
  _isFlagInvaderLogic = GetComponent<Kelvane::FlagInvader>() != nullptr;
  _costumeHolder = GetComponent<PlayerCostumeHolder>();
  _groundChecker = GetComponent<Kelvane::GroundChecker>();
  _characterInfo = GetComponent<Kelvane::CharacterInfo>();
  _reSpawner = GetComponent<PlayersReSpawner>();
  _attacker = GetComponent<PlayerAttacker>();
  _mover = GetComponent<FakePlayerMover>();
  _agent = GetComponent<engine::NavMeshAgent>();
  _jump = GetComponent<PlayerJump>();
  _health = GetComponent<::Health>();

  if (_reSpawner) _reSpawner->Add(this);
  if (_costumeHolder) {
    // The costume must exist first: the animator handed to the attacker and the jump, and the
    // weapon parents read by EquipWeapons, all come from it.
    _costumeHolder->SpawnDefaultCostume();
    Costume* costume = _costumeHolder->CurrentCostume();
    _animator.Reset(costume ? costume->Animator() : nullptr);
  }
  if (_attacker) _attacker->Initialize(_animator.Get(), _characterInfo, nullptr);
  if (_health && _characterInfo) _health->Initialize(*_characterInfo);
  if (_jump) _jump->Initialize(_animator.Get());
  if (_mover) _mover->Initialize(_agent);
  EquipWeapons();
}

// Disabled removes exactly the handlers added here, so switching the bot off and on does not leave
// one connected twice.
void FakePlayer::Enabled() {
  if (_attacker) {
    _attacker->OnPickUpWeapon.Add(this, &FakePlayer::EnableAttackMod);
    _attacker->OnThrowWeapon.Add(this, &FakePlayer::DisableAttackMod);
  }
  if (_health) _health->OnDead.Add(this, &FakePlayer::OnDead);
}

void FakePlayer::Disabled() {
  if (_attacker) {
    _attacker->OnPickUpWeapon.Remove(this, &FakePlayer::EnableAttackMod);
    _attacker->OnThrowWeapon.Remove(this, &FakePlayer::DisableAttackMod);
  }
  if (_health) _health->OnDead.Remove(this, &FakePlayer::OnDead);
}

void FakePlayer::BeforeFirstFrame() {
  if (_health) _health->Reset();
  // Recorded before the brain can move the bot; ReSpawn returns it to this pose.
  _spawnRotation = GetTransform().Rotation();
  _spawnPosition = GetTransform().Position();
  _selectedCostumeIndex = RandomCostumeIndex();
  StartBrain();
}

// The upper bound is exclusive: five zones give 0 to 4. With no holder or an empty list no index
// is valid, and GoToCostume checks the range before using it.
int FakePlayer::RandomCostumeIndex() {
  const PlayerCostumesGiversHolder* givers = _costumeGiver.Get();
  return App().GetRandom().Range(0, givers ? givers->GetCostumesCount() : 0);
}

void FakePlayer::StartBrain() {
  // A start still pending is replaced, so two delays never run side by side.
  if (_brainStart) StopRoutine(_brainStart);
  _brainStart = StartRoutine(EnableAIWithRandomDelay());
}

// Bots start, and restart after a respawn, at staggered moments.
engine::Routine FakePlayer::EnableAIWithRandomDelay() {
  co_await engine::Seconds{App().GetRandom().Range(MIN_RE_SPAWN_DELAY, MAX_RE_SPAWN_DELAY)};
  // Cleared before the event is raised: the handle marks a pending delay only, and a handler that
  // leads to OnDead or StartBrain must not stop the routine it is running in.
  _brainStart = {};
  _isDead = false;
  OnBrainStarted.Raise(*this);
}

// --- the frame -------------------------------------------------------------------------------

void FakePlayer::FrameStep() {
  // Hunt and the attack methods use the attacker and mover unchecked; they rely on this test,
  // since they are reached only from here.
  if (_isDead || !_attacker || !_mover) return;

  // Only the animations use the ground test: the agent moves the bot.
  if (_groundChecker && _jump) {
    // Acts on the previous frame's ground result; the check below refreshes it for the animator
    // and for the next frame.
    if (_groundChecker->IsGrounded()) _jump->TryJump(false);
    else _jump->FreeFall();
    _groundChecker->CheckGround();
    if (PlayerAnimator* animator = _animator.Get()) animator->IsJumpLandAnim(_groundChecker->IsGrounded());
  }

  // Saved before the goal is chosen, so the comparison below tells whether this frame's choice
  // moved it.
  _lastMoveTargetPosition = _currentTargetPosition;
  if (!_isCostumeSelected) GoToCostume();
  else if (!_attacker->IsHasWeapon()) GoToWeapon();
  else Hunt();

  if (_isProcessAttack) {
    _attackTimer += App().GetTime().DeltaSeconds();
    // The timer restarts from zero, so time beyond the interval is dropped: with frames of 0.1 s a
    // shot falls on every third frame, at 0.3 s.
    if (engine::Time::IsLater(_attackTimer, TIME_BETWEEN_SHOOT)) {
      Attack();
      _attackTimer = 0;
    }
  } else if (!_isGoalLost && SqrDistance(_currentTargetPosition, _lastMoveTargetPosition) < SAME_GOAL_SQR_DISTANCE) {
    // A goal is sent once; arrived (or stuck), the bot wanders until the goal changes.
    if (!_mover->IsProcessMovement()) _mover->MoveToRandomPoint();
  } else {
    // An enemy on the move changes the goal each frame, so its path is sent anew; a standing one
    // is sent once.
    _mover->MoveTo(_currentTargetPosition);
    _isGoalLost = false;
  }
  UpdateLocomotion();
}

void FakePlayer::GoToCostume() {
  const PlayerCostumesGiversHolder* givers = _costumeGiver.Get();
  // With no valid zone the old goal stays, rather than the origin that the holder returns for an
  // index off its list.
  if (givers && _selectedCostumeIndex >= 0 && _selectedCostumeIndex < givers->GetCostumesCount())
    _currentTargetPosition = givers->GetCostumePosition(_selectedCostumeIndex);
}

void FakePlayer::GoToWeapon() {
  Kelvane::Weapons::Weapon* weapon = _targetWeapon.Get();
  // The chosen weapon is kept until someone picks it up or it is gone, so the bot does not switch
  // between pick-ups on the way. If the holder offers none, the goal stays and the holder is asked
  // again next frame.
  if (!weapon || weapon->IsPickedUp()) {
    const Kelvane::Weapons::WeaponsHolder* holder = _weaponsHolder.Get();
    weapon = holder ? holder->GetWeapon() : nullptr;
    _targetWeapon.Reset(weapon);
    if (weapon) OnWeaponTargetChosen.Raise(*this, *weapon);
  }
  if (weapon) _currentTargetPosition = weapon->GetTransform().Position();
}

void FakePlayer::Hunt() {
  const engine::Vector3 position = GetTransform().Position();
  ::Health* enemy = _currentEnemyTarget.Get();
  if (!enemy || enemy->CurrentHealth() <= 0) {
    if (_isFlagInvaderLogic) {
      // A goal at the world origin counts as not set. The mover also falls back to its centre, the
      // origin by default, so such a goal is drawn again on the next frame.
      if (_currentTargetPosition.SqrMagnitude() < SAME_GOAL_SQR_DISTANCE ||
          SqrDistance(position, _currentTargetPosition) < ROAM_GOAL_REACHED_SQR_DISTANCE)
        _currentTargetPosition = _mover->TryGetRandomPoint();
      // While the rest lasts no enemy is chosen and the bot only roams.
      if (engine::Time::IsLater(Now(), _nextAttackTime)) ChooseEnemy();
    } else {
      ChooseEnemy();
    }
    enemy = _currentEnemyTarget.Get();
  }

  if (_isFlagInvaderLogic) {
    // The goal is never the enemy: a flag invader keeps roaming and shoots whoever comes near.
    if (enemy && !_isProcessAttack &&
        SqrDistance(position, enemy->GetTransform().Position()) < MAX_DISTANCE_TO_ATTACK * MAX_DISTANCE_TO_ATTACK) {
      // The upper bound is exclusive, so the draw gives 3 to 9 shots.
      _attackCountToChangeTarget =
          App().GetRandom().Range(MIN_ATTACK_COUNT_TO_CHANGE_TARGET, MAX_ATTACK_COUNT_TO_CHANGE_TARGET);
      StartAttack(*enemy);
    }
    return;
  }

  if (!enemy) return;
  // An enemy 9 units away gives 81, below 100, and the bot stops to shoot; at 10 units or more it
  // keeps walking.
  if (!_isProcessAttack &&
      SqrDistance(position, enemy->GetTransform().Position()) < MIN_DISTANCE_TO_ATTACK * MIN_DISTANCE_TO_ATTACK) {
    StartAttack(*enemy);
    return;
  }
  _currentTargetPosition = enemy->GetTransform().Position();
}

// With no holder or no enemy the target is cleared and no event is raised; Hunt then asks again on
// a later frame.
void FakePlayer::ChooseEnemy() {
  const Kelvane::Enemies::EnemiesHolder* holder = _enemiesHolder.Get();
  ::Health* enemy = holder ? holder->GetEnemyHealth() : nullptr;
  _currentEnemyTarget.Reset(enemy);
  if (enemy) OnEnemyTargetChosen.Raise(*this, *enemy);
}

// Stopping the mover switches the agent off, so the bot stands still until StopAttack. The timer
// is at zero here, which puts one full interval before the first shot.
void FakePlayer::StartAttack(::Health& enemy) {
  _isProcessAttack = true;
  _mover->StopMove();
  OnAttackStarted.Raise(*this, enemy);
}

// One shot. Once shooting, the distance is not checked again: a target walking away is shot on.
void FakePlayer::Attack() {
  ++_attackCount;
  if (::Health* enemy = _currentEnemyTarget.Get()) {
    const engine::Vector3 own = GetTransform().Position();
    const engine::Vector3 at = enemy->GetTransform().Position();
    // Taken at the bot's own height, so it turns about the vertical axis only and does not tilt
    // towards a higher or lower enemy.
    const engine::Vector3 look{at.x, own.y, at.z};
    // An enemy straight above or below leaves no direction to face: from (0, 0, 0) to (0, 3, 0)
    // the look point is the bot's own position, and the turn is skipped.
    if (SqrDistance(look, own) > SAME_GOAL_SQR_DISTANCE) GetTransform().LookAt(look);
    // The damage is dealt straight to the health: a bot's shot never misses.
    _attacker->ForceTryTakeDamage(enemy);
  }
  _attacker->Shoot();

  // Read again, because the damage just dealt may have killed or removed the target.
  const ::Health* enemy = _currentEnemyTarget.Get();
  const Kelvane::Weapons::Weapon* weapon = _attacker->CurrentWeapon();
  if (!enemy || enemy->CurrentHealth() <= 0 || !weapon || weapon->CurrentAmoCount() <= 0) {
    StopAttack();
    // A stop at level time 12 allows the next choice of enemy only after 17. An empty or missing
    // weapon brings the same rest as a kill.
    if (_isFlagInvaderLogic) _nextAttackTime = Now() + _attackDelay;
  } else if (_isFlagInvaderLogic && _attackCount >= _attackCountToChangeTarget) {
    // The target still lives but the drawn number of shots is used up: it is dropped without a
    // rest, so another can be chosen on the next frame.
    StopAttack();
    _attackCount = 0;
  }
}

// Also switches the agent back on, which is why OnDead resets the attack fields itself instead of
// calling this: a dead bot's agent must stay off until ReSpawn.
void FakePlayer::StopAttack() {
  _currentEnemyTarget.Reset();
  _mover->StartMove();
  _attackTimer = 0;
  _isProcessAttack = false;
}

void FakePlayer::UpdateLocomotion() {
  PlayerAnimator* animator = _animator.Get();
  if (!animator || !_agent) return;
  const float speed = _agent->Speed();
  // The share of full speed, from 0 to 1: moving at 1.75 with a speed of 3.5 gives 0.5. A speed of
  // zero would divide by zero, so it reads as standing.
  const float value = speed == 0 ? 0.0f : std::clamp(_agent->Velocity().Magnitude() / speed, 0.0f, 1.0f);
  animator->SetLocomotionValue(value);
}

// --- weapons and costumes --------------------------------------------------------------------

void FakePlayer::EnableAttackMod() {
  // Runs when a weapon is picked up, and again after a costume change, because the new animator
  // has not yet been told the locomotion type. Every weapon type but the pistol uses the rifle
  // locomotion.
  if (_agent) _agent->SetObstacleAvoidance(engine::ObstacleAvoidanceType::HighQuality);
  if (PlayerAnimator* animator = _animator.Get(); animator && _attacker->IsHasWeapon())
    animator->ChangeLocomotionType(_attacker->CurrentWeaponType() == Kelvane::Weapons::WeaponType::Pistol
                                       ? PlayerAnimator::PISTOL_LOCOMOTION
                                       : PlayerAnimator::RIFLE_LOCOMOTION);
}

void FakePlayer::DisableAttackMod() {
  if (_agent) _agent->SetObstacleAvoidance(engine::ObstacleAvoidanceType::None);
  if (PlayerAnimator* animator = _animator.Get()) animator->ChangeLocomotionType(PlayerAnimator::UNARMED_LOCOMOTION);
}

void FakePlayer::TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) {
  (void)isGiantCostume;
  // Set before the early return: a zone offering the costume already worn, or none, still
  // completes this step and sends the bot on to weapons.
  _isCostumeSelected = true;
  if (!costume || !_costumeHolder || costume == _costumeHolder->CurrentCostumeReference()) return;
  if (_attacker) _attacker->DepriveWeapons();
  // The two calls below read the current costume, so they must follow the spawn; before it they
  // would pick up the animator and weapon parents of the old one.
  _costumeHolder->SpawnCostume(costume);
  ChangeAnimator();
  EquipWeapons();
  // The new body holds the weapon in hand the way the old one did.
  if (_attacker && _attacker->IsHasWeapon()) EnableAttackMod();
}

// The attacker and the jump were initialized with the old costume's animator, so both are given
// the new one here.
void FakePlayer::ChangeAnimator() {
  Costume* costume = _costumeHolder ? _costumeHolder->CurrentCostume() : nullptr;
  _animator.Reset(costume ? costume->Animator() : nullptr);
  if (_attacker) _attacker->Initialize(_animator.Get(), _characterInfo, nullptr);
  if (_jump) _jump->Initialize(_animator.Get());
}

void FakePlayer::EquipWeapons() {
  Costume* costume = _costumeHolder ? _costumeHolder->CurrentCostume() : nullptr;
  if (_attacker && costume)
    _attacker->EquipWeapons(costume->PistolParent(), costume->AssaultRifleParent(), costume->FlamethrowerParent());
}

// --- death and respawn -----------------------------------------------------------------------

void FakePlayer::OnDead() {
  _isDead = true;
  // A death before the brain came back on keeps it off until the next respawn.
  if (_brainStart) {
    StopRoutine(_brainStart);
    _brainStart = {};
  }
  // A bot killed while shooting has its agent off already, so there is nothing to stop.
  if (_mover && _mover->IsProcessMovement()) _mover->StopMove();
  // The next life starts again from the costume step.
  _isCostumeSelected = false;
  _isProcessAttack = false;
  _targetWeapon.Reset();
  _currentEnemyTarget.Reset();
  _attackTimer = 0;
  if (_attacker) _attacker->TryForceThrowWeapon();
  if (PlayerAnimator* animator = _animator.Get()) animator->DeadAnim();
  // Raised last, so a handler that respawns the bot at once finds the old life's state already
  // cleared.
  _onNeedReSpawn.Raise(this);
}

void FakePlayer::ReSpawn() {
  _selectedCostumeIndex = RandomCostumeIndex();
  // Off the mesh first, so the agent drops its old path and comes back where the bot is put.
  if (_mover) _mover->StopMove();
  GetTransform().SetPosition(_spawnPosition);
  GetTransform().SetRotation(_spawnRotation);
  if (PlayerAnimator* animator = _animator.Get()) animator->Reset();
  if (_health) _health->Reset();
  if (_mover) _mover->StartMove();
  // The new costume index may equal the old one, leaving the goal where it was; without this flag
  // the frame step would take it as already sent and let the bot wander.
  _isGoalLost = true;
  // The bot still counts as dead until the delay ends, so it stands idle at its spawn pose.
  StartBrain();
  OnReSpawned.Raise(*this);
}

}  // namespace Kelvane::Player::Fake
