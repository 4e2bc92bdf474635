#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace Kelvane {
class CharacterInfo;
class EnemyHealth;
}  // namespace Kelvane

namespace Kelvane::Enemies {

class EnemyAnimator;
class EnemyAttacker;
class EnemyMover;

// A scripted enemy: it patrols round its centre, shoots fighters in its detection volume and,
// when killed, vanishes with a death effect until its spawner brings it back. It is dead (health
// 0, name hidden, body hidden) from creation until first spawned.
//
// Its object also carries CharacterInfo, EnemyAnimator, EnemyAttacker, a navigation agent,
// EnemyMover and EnemyHealth, found at creation.
class Enemy : public engine::Component {
 public:
  // Scene settings: the visible body (its object is active only while the enemy lives) and the
  // effect played where it died.
  void SetBody(engine::Transform* body);
  engine::GameObject* Body() const { return _body.Get(); }
  void SetDeathVisualEffect(engine::ParticleEffect* effect);
  engine::ParticleEffect* DeathVisualEffect() const { return _deathVisualEffect.Get(); }

  // Brings the enemy to life where it stands: name shown, full health, moving, detection on.
  void Spawn();
  // A direct hit on the enemy's health.
  void TakeDamage(const CharacterInfo& damageDealer, float damage);

  // Dead, or not spawned yet.
  bool IsDead() const { return _isDead; }

  EnemyHealth* GetHealth() const { return _health.Get(); }
  const Kelvane::CharacterInfo* GetCharacterInfo() const { return _characterInfo.Get(); }
  EnemyAttacker* GetAttacker() const { return _attaker.Get(); }
  EnemyMover* GetMover() const { return _mover.Get(); }

  // Raised when the enemy has died, after its death effect started (its spawner listens).
  engine::Event<Enemy&> OnDead;
  // Raised at the end of every spawn.
  engine::Event<Enemy&> OnSpawn;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  void OnTakeDamage();
  void Dead();

  engine::Handle<engine::GameObject> _body;
  engine::Handle<engine::ParticleEffect> _deathVisualEffect;
  engine::Handle<Kelvane::CharacterInfo> _characterInfo;
  engine::Handle<EnemyAnimator> _animator;
  engine::Handle<EnemyAttacker> _attaker;
  engine::Handle<engine::NavMeshAgent> _agent;
  engine::Handle<EnemyMover> _mover;
  engine::Handle<EnemyHealth> _health;
  bool _isDead = true;
  bool _isListening = false;
};

}  // namespace Kelvane::Enemies
