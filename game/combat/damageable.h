#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
}

namespace Kelvane {

class CharacterInfo;

// A hit box: a collider on a fighter's body that aim rays and blows find. It hands every hit to
// whoever listens (the fighter's EnemyHealth).
class Damageable : public engine::Component {
 public:
  // Switch the collider on or off, so that aim rays and blows find it or not.
  void Enable();
  void Disable();

  // Raises OnTakeDamage; without subscribers nothing happens.
  void TakeDamage(const CharacterInfo& damageDealer, float damage);

  engine::Collider* HitCollider() const;

  engine::Event<const CharacterInfo&, float> OnTakeDamage;

 protected:
  void Created() override;

 private:
  engine::Collider* FindCollider();

  engine::Handle<engine::Collider> _collider;
};

}  // namespace Kelvane
