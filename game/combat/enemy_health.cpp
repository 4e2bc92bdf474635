/*
 * Routes hits on a set of Damageables into this health's TryTakeDamage while the component is
 * enabled. Listen and StopListening add and remove the same handler on each hit box that still
 * exists, and _isListening keeps the two paired. Dead turns the hit boxes off and Reset turns them
 * on again, each before the base class does its part.
 */
#include "game/combat/enemy_health.h"

#include "game/combat/damageable.h"

namespace Kelvane {

void EnemyHealth::SetDamageables(const std::vector<Damageable*>& damageables) {
  const bool listening = _isListening;
  // The handlers come off the old set before it is replaced; otherwise dropped hit boxes would go
  // on damaging this health.
  StopListening();
  _damageables.assign(damageables.begin(), damageables.end());
  if (listening) Listen();
}

void EnemyHealth::AddDamageable(Damageable* damageable) {
  if (!damageable) return;
  const bool listening = _isListening;
  StopListening();
  _damageables.emplace_back(damageable);
  if (listening) Listen();
}

std::vector<Damageable*> EnemyHealth::Damageables() const {
  std::vector<Damageable*> result;
  for (const auto& d : _damageables)
    if (Damageable* damageable = d.Get()) result.push_back(damageable);
  return result;
}

void EnemyHealth::Enabled() { Listen(); }

void EnemyHealth::Disabled() { StopListening(); }

// The virtual entry, so that a hit on a hit box is exactly a direct hit on this health.
void EnemyHealth::Listen() {
  // Keeps the handler from being added to the same hit boxes twice.
  if (_isListening) return;
  _isListening = true;
  for (const auto& d : _damageables)
    if (Damageable* damageable = d.Get())
      damageable->OnTakeDamage.Add(static_cast<Health*>(this), &Health::TryTakeDamage);
}

void EnemyHealth::StopListening() {
  if (!_isListening) return;
  _isListening = false;
  for (const auto& d : _damageables)
    if (Damageable* damageable = d.Get())
      damageable->OnTakeDamage.Remove(static_cast<Health*>(this), &Health::TryTakeDamage);
}

void EnemyHealth::Initialize(const Kelvane::CharacterInfo& characterInfo) { StoreCharacterInfo(characterInfo); }

void EnemyHealth::Dead() {
  for (const auto& d : _damageables)
    if (Damageable* damageable = d.Get()) damageable->Disable();
  // By the time the base raises OnDead, the hit boxes are already off.
  Health::Dead();
}

void EnemyHealth::Reset() {
  for (const auto& d : _damageables)
    if (Damageable* damageable = d.Get()) damageable->Enable();
  Health::Reset();
}

}  // namespace Kelvane
