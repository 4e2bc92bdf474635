#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Health;

namespace Kelvane {
class CharacterInfo;
}

namespace Kelvane::Enemies {

class EnemyTargetFinder;

// Fires the enemy's eye lasers at a random fighter in its detection volume every few seconds.
// The lasers are only the look of the shot: the damage goes straight to the target's health.
class EnemyAttacker : public engine::Component {
 public:
  static constexpr float DEFAULT_TIME_BETWEEN_ATTACKS = 5.0f;  // seconds of game time
  static constexpr int DEFAULT_DAMAGE = 55;
  // Seconds of game time the lasers stay on for a shot.
  static constexpr float LASER_TIME = 0.25f;

  // Scene settings.
  void SetTargetFinder(EnemyTargetFinder* targetFinder);
  EnemyTargetFinder* TargetFinder() const { return _targetFinder.Get(); }
  void SetTimeBetweenAttacks(float seconds) { _timeBetweenAttacks = seconds; }
  float TimeBetweenAttacks() const { return _timeBetweenAttacks; }
  void SetDamage(int damage) { _damage = damage; }
  int Damage() const { return _damage; }
  // The object holding the laser beams.
  void SetLasers(engine::Transform* lasers);
  engine::GameObject* Lasers() const { return _lasers.Get(); }

  // The detection volume on.
  void Enable();
  // The detection volume off and emptied; the interval starts again.
  void Disable();
  // One frame's attack step while the enemy lives: a shot once more than the interval has passed
  // and someone is in range. Without a target the time keeps running, so the first fighter to
  // enter after the interval is shot on the next frame.
  void ProcessAttack(const CharacterInfo& damageDealer);

  // Seconds since the last shot.
  float Timer() const { return _timer; }

  // Raised at every shot, once the lasers are on and before the damage is applied.
  engine::Event<const CharacterInfo&, Health&> OnShoot;

 private:
  void Shoot(const CharacterInfo& damageDealer, Health& target);
  engine::Routine ShowLasers(engine::Vector3 targetPosition);

  engine::Handle<EnemyTargetFinder> _targetFinder;
  engine::Handle<engine::GameObject> _lasers;
  float _timeBetweenAttacks = DEFAULT_TIME_BETWEEN_ATTACKS;
  int _damage = DEFAULT_DAMAGE;
  float _timer = 0;
};

}  // namespace Kelvane::Enemies
