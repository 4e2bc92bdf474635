#include "game/combat/damageable.h"

#include "engine/physics/collider.h"

namespace Kelvane {

void Damageable::Created() { FindCollider(); }

// The owner may switch hit boxes before their own creation hook has run.
engine::Collider* Damageable::FindCollider() {
  if (!_collider) _collider.Reset(GetComponent<engine::Collider>());
  return _collider.Get();
}

engine::Collider* Damageable::HitCollider() const { return _collider.Get(); }

void Damageable::Enable() {
  if (engine::Collider* collider = FindCollider()) collider->SetEnabled(true);
}

void Damageable::Disable() {
  if (engine::Collider* collider = FindCollider()) collider->SetEnabled(false);
}

void Damageable::TakeDamage(const CharacterInfo& damageDealer, float damage) {
  OnTakeDamage.Raise(damageDealer, damage);
}

}  // namespace Kelvane
