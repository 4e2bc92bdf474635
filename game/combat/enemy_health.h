#pragma once
#include <vector>

#include "engine/core/handle.h"
#include "game/combat/health.h"

namespace Kelvane {

class Damageable;

// The health of a fighter the player hits through hit boxes (scripted enemies, bot players): a
// hit on any of its hit boxes is a TryTakeDamage on it. A dead fighter's hit boxes are off, so it
// can no longer be aimed at or hit. Initialize does not reset: the fighter stays dead until its
// owner resets it.
class EnemyHealth : public Health {
 public:
  // Scene setting: this fighter's hit boxes.
  void SetDamageables(const std::vector<Damageable*>& damageables);
  void AddDamageable(Damageable* damageable);
  std::vector<Damageable*> Damageables() const;

  void Initialize(const Kelvane::CharacterInfo& characterInfo) override;
  void Reset() override;

 protected:
  void Enabled() override;
  void Disabled() override;
  void Dead() override;

 private:
  void Listen();
  void StopListening();

  std::vector<engine::Handle<Damageable>> _damageables;
  bool _isListening = false;
};

}  // namespace Kelvane
