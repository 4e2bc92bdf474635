#include "content/enemies/enemy_body_switch.h"

#include "engine/physics/collider.h"
#include "game/enemies/enemy.h"

namespace content {

void EnemyBodySwitch::SetBodyCollider(engine::Collider* collider) { _bodyCollider.Reset(collider); }

void EnemyBodySwitch::Created() { _enemy.Reset(GetComponent<Kelvane::Enemies::Enemy>()); }

void EnemyBodySwitch::Enabled() {
  Kelvane::Enemies::Enemy* enemy = _enemy.Get();
  if (!enemy || _isListening) return;
  _isListening = true;
  enemy->OnSpawn.Add(this, &EnemyBodySwitch::Apply);
  enemy->OnDead.Add(this, &EnemyBodySwitch::Apply);
  Apply(*enemy);
}

void EnemyBodySwitch::Disabled() {
  if (!_isListening) return;
  _isListening = false;
  if (Kelvane::Enemies::Enemy* enemy = _enemy.Get()) {
    enemy->OnSpawn.Remove(this, &EnemyBodySwitch::Apply);
    enemy->OnDead.Remove(this, &EnemyBodySwitch::Apply);
  }
}

// From the enemy's state, not from which event came: a spawner may respawn the same enemy from
// inside its death event, before or after this handler runs.
void EnemyBodySwitch::Apply(Kelvane::Enemies::Enemy& enemy) {
  if (engine::Collider* collider = _bodyCollider.Get()) collider->SetEnabled(!enemy.IsDead());
}

}  // namespace content
