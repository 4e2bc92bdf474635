/*
 * Drops hits during god mode and remembers the dealer, so that TakeDamage, which receives only the
 * amount, can announce where the hit came from.
 */
#include "game/combat/player_health.h"

#include "game/combat/character_info.h"
#include "game/combat/health_view.h"

void PlayerHealth::TryTakeDamage(const Kelvane::CharacterInfo& damageDealer, float damage) {
  if (_isGodMod || IsInvulnerable()) return;
  // Has to come before the base call, which runs TakeDamage below.
  _lastDamageDealer.Reset(&damageDealer);
  Health::TryTakeDamage(damageDealer, damage);
}

void PlayerHealth::TakeDamage(float damage) {
  SetCurrentHealth(CurrentHealth() - damage);
  if (HealthView* view = View()) view->UpdateView(CurrentHealth());
  if (OnTakeDamage.Count() == 0) return;
  if (const Kelvane::CharacterInfo* dealer = _lastDamageDealer.Get())
    OnTakeDamage.Raise(dealer->GetTransform().Position());
}
