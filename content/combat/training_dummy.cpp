/*
 * Revives a fighter after each death: the death event switches its body off and starts a timed
 * routine that restores health first, then the body.
 */
#include "content/combat/training_dummy.h"

#include "engine/physics/collider.h"
#include "game/combat/character_info.h"
#include "game/combat/enemy_health.h"

namespace content {

void TrainingDummy::Created() {
  _health = GetComponent<Kelvane::EnemyHealth>();
  _body = GetComponent<engine::Collider>();
  auto* info = GetComponent<Kelvane::CharacterInfo>();
  // Health and identity are both required here, while a missing collider is tolerated throughout.
  if (!_health || !info) return;
  _health->Initialize(*info);
  _health->Reset();
}

void TrainingDummy::Enabled() {
  if (_health) _health->OnDead.Add(this, &TrainingDummy::Dead);
}

void TrainingDummy::Disabled() {
  if (_health) _health->OnDead.Remove(this, &TrainingDummy::Dead);
}

void TrainingDummy::Dead() {
  if (_body) _body->SetEnabled(false);
  StartRoutine(ReSpawnWithDelay(_reSpawnDelay));
}

engine::Routine TrainingDummy::ReSpawnWithDelay(float delay) {
  co_await engine::Seconds{delay};
  // Refilled before the body returns, so whatever detects the body meets a living fighter.
  if (_health) _health->Reset();
  if (_body) _body->SetEnabled(true);
}

}  // namespace content
