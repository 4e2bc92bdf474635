#pragma once
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"
#include "game/combat/health.h"

// The player's health. While god mode is on (invisibility) every hit is ignored: no damage, no
// credit, no event. Hits announce the dealer's world position instead of the base OnTakeDamage.
class PlayerHealth : public Health {
 public:
  bool IsGodMod() const { return _isGodMod; }
  void EnableGodMod() { _isGodMod = true; }
  void DisableGodMod() { _isGodMod = false; }

  void TryTakeDamage(const Kelvane::CharacterInfo& damageDealer, float damage) override;

  // Raised after every applied hit with the world position of the damage dealer. Hides the base
  // event of the same name, which a player's health never raises.
  engine::Event<engine::Vector3> OnTakeDamage;

 protected:
  void TakeDamage(float damage) override;

 private:
  engine::Handle<const Kelvane::CharacterInfo> _lastDamageDealer;
  bool _isGodMod = false;
};
