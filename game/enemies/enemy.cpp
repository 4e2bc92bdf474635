/*
 * Leads one enemy through lives that can be repeated, by switching its sibling components on and
 * off together. Created collects them, and the enemy stays dead until Spawn. While it lives,
 * FrameStep runs the attacker and then the mover. Damage goes to the health, whose events come
 * back to OnTakeDamage and Dead. A component the object lacks is skipped.
 */
#include "game/enemies/enemy.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/particle_effect.h"
#include "game/combat/character_info.h"
#include "game/combat/enemy_health.h"
#include "game/enemies/enemy_animator.h"
#include "game/enemies/enemy_attacker.h"
#include "game/enemies/enemy_mover.h"

namespace Kelvane::Enemies {

void Enemy::SetBody(engine::Transform* body) { _body.Reset(body ? &body->Object() : nullptr); }

void Enemy::SetDeathVisualEffect(engine::ParticleEffect* effect) { _deathVisualEffect.Reset(effect); }

void Enemy::Created() {
  _characterInfo.Reset(GetComponent<Kelvane::CharacterInfo>());
  _animator.Reset(GetComponent<EnemyAnimator>());
  _attaker.Reset(GetComponent<EnemyAttacker>());
  _agent.Reset(GetComponent<engine::NavMeshAgent>());
  _mover.Reset(GetComponent<EnemyMover>());
  _health.Reset(GetComponent<EnemyHealth>());
  // EnemyHealth does not reset here: the enemy stays dead, at 0, until spawned.
  if (EnemyHealth* health = _health.Get())
    if (const Kelvane::CharacterInfo* info = _characterInfo.Get()) health->Initialize(*info);
  if (EnemyMover* mover = _mover.Get()) mover->Initialize(_agent.Get());
}

void Enemy::Enabled() {
  EnemyHealth* health = _health.Get();
  // The flag keeps the handlers from being added twice, which would run Dead twice for one death.
  if (!health || _isListening) return;
  _isListening = true;
  health->OnTakeDamage.Add(this, &Enemy::OnTakeDamage);
  health->OnDead.Add(this, &Enemy::Dead);
}

void Enemy::Disabled() {
  if (!_isListening) return;
  _isListening = false;
  if (EnemyHealth* health = _health.Get()) {
    health->OnTakeDamage.Remove(this, &Enemy::OnTakeDamage);
    health->OnDead.Remove(this, &Enemy::Dead);
  }
}

// A spawner that starts before this enemy may already have spawned it: only a dead enemy's name
// is hidden, so a living one keeps its label.
void Enemy::BeforeFirstFrame() {
  if (!_isDead) return;
  if (Kelvane::CharacterInfo* info = _characterInfo.Get()) info->Hide();
}

void Enemy::Spawn() {
  if (Kelvane::CharacterInfo* info = _characterInfo.Get()) info->Show();
  if (EnemyHealth* health = _health.Get()) health->Reset();
  if (EnemyMover* mover = _mover.Get()) mover->StartMove();
  if (EnemyAttacker* attacker = _attaker.Get()) attacker->Enable();
  _isDead = false;
  if (engine::GameObject* body = _body.Get()) body->SetActive(true);
  // Raised last, so listeners meet an enemy whose health is reset, whose mover and attacker are
  // started and whose body is shown.
  OnSpawn.Raise(*this);
}

void Enemy::TakeDamage(const Kelvane::CharacterInfo& damageDealer, float damage) {
  if (EnemyHealth* health = _health.Get()) health->TryTakeDamage(damageDealer, damage);
}

void Enemy::FrameStep() {
  if (_isDead) return;
  if (EnemyAttacker* attacker = _attaker.Get())
    if (const Kelvane::CharacterInfo* info = _characterInfo.Get()) attacker->ProcessAttack(*info);
  EnemyMover* mover = _mover.Get();
  // A new random point is picked only when the mover has no movement in progress; otherwise the
  // goal would change every frame.
  if (mover && !mover->IsProcessMovement()) mover->MoveToRandomPoint();
}

void Enemy::OnTakeDamage() {
  if (EnemyAnimator* animator = _animator.Get()) animator->TryPlayTakeDamageAnim();
}

void Enemy::Dead() {
  if (Kelvane::CharacterInfo* info = _characterInfo.Get()) info->Hide();
  // Read before ResetPosition below, or the death effect would play at the reset position instead
  // of where the enemy died.
  const engine::Vector3 diedAt = GetTransform().Position();
  if (engine::GameObject* body = _body.Get()) body->SetActive(false);
  _isDead = true;
  if (EnemyMover* mover = _mover.Get()) {
    mover->StopMove();
    mover->ResetPosition();
  }
  if (EnemyAttacker* attacker = _attaker.Get()) attacker->Disable();
  // On the ground below the enemy, even when it died on a ledge.
  if (engine::ParticleEffect* effect = _deathVisualEffect.Get()) {
    effect->GetTransform().SetPosition({diedAt.x, 0, diedAt.z});
    effect->Play();
  }
  // Comes after all the shutdown steps, so a listener that calls Spawn at once does not have its
  // new life stopped by the rest of this method.
  OnDead.Raise(*this);
}

}  // namespace Kelvane::Enemies
