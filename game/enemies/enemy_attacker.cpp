/*
 * Turns frame time into shots: each attack step adds to a timer, asks the target finder for a
 * random target once the interval has passed, and resets the timer only after firing. A shot
 * starts the laser routine, tells the listeners, then deals the damage. Switching the attacker on
 * or off switches the finder's volume with it.
 */
#include "game/enemies/enemy_attacker.h"

#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/enemies/enemy_target_finder.h"

namespace Kelvane::Enemies {

void EnemyAttacker::SetTargetFinder(EnemyTargetFinder* targetFinder) { _targetFinder.Reset(targetFinder); }

void EnemyAttacker::SetLasers(engine::Transform* lasers) { _lasers.Reset(lasers ? &lasers->Object() : nullptr); }

void EnemyAttacker::Enable() {
  if (EnemyTargetFinder* finder = _targetFinder.Get()) finder->Enable();
}

void EnemyAttacker::Disable() {
  if (EnemyTargetFinder* finder = _targetFinder.Get()) finder->Disable();
  _timer = 0;
}

void EnemyAttacker::ProcessAttack(const CharacterInfo& damageDealer) {
  _timer += App().GetTime().DeltaSeconds();
  if (!engine::Time::IsLater(_timer, _timeBetweenAttacks)) return;
  EnemyTargetFinder* finder = _targetFinder.Get();
  if (!finder || !finder->IsHasTarget()) return;
  Health* target = finder->GetRandomTarget();
  if (!target) return;
  Shoot(damageDealer, *target);
  _timer = 0;
}

void EnemyAttacker::Shoot(const CharacterInfo& damageDealer, Health& target) {
  // The position is copied into the routine, so it holds no reference to a target that may be gone
  // during the wait.
  StartRoutine(ShowLasers(target.GetTransform().Position()));
  OnShoot.Raise(damageDealer, target);
  target.TryTakeDamage(damageDealer, static_cast<float>(_damage));
}

engine::Routine EnemyAttacker::ShowLasers(engine::Vector3 targetPosition) {
  if (engine::GameObject* lasers = _lasers.Get()) {
    lasers->SetActive(true);
    lasers->GetTransform().LookAt(targetPosition);
  }
  co_await engine::Seconds{LASER_TIME};
  // Looked up again because the lasers may have been destroyed during the wait.
  if (engine::GameObject* lasers = _lasers.Get()) lasers->SetActive(false);
}

}  // namespace Kelvane::Enemies
