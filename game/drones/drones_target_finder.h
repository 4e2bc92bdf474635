#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
}

class Health;

namespace Kelvane::Drones {

// The player's detection volume for its drones: a trigger on the same object that lists the
// healths inside it (the player's own excepted) in order of entry. A listed health that dies is
// dropped at its death.
class DronesTargetFinder : public engine::Component {
 public:
  // Scene setting: the player's own health, never a target.
  void SetPlayerHealth(Health* playerHealth);

  bool IsHasTargets() const { return !_enemies.empty(); }
  // The listed health nearest to the volume's centre; of equally near ones, the one that entered
  // first. Call only with targets.
  Health* GetNearbyTarget();
  // The listed healths, in order of entry (the same health twice if it entered twice).
  std::vector<Health*> Targets() const;

  // The list was empty and a target entered / the last target left or died.
  engine::Event<> OnFindFirstTarget;
  engine::Event<> OnEmpty;

 protected:
  void Disabled() override;
  void TriggerEntered(engine::Collider& other) override;
  void TriggerLeft(engine::Collider& other) override;

 private:
  void RemoveEnemy(Health& enemy);
  // Entries whose health was destroyed with its object read null: they go before use.
  void DropDestroyed();

  engine::Handle<Health> _playerHealth;
  engine::PoolVector<engine::Handle<Health>> _enemies;  // comes and goes with fighters: pooled
};

}  // namespace Kelvane::Drones
