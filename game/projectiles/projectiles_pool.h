#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/pool.h"

namespace engine {
class Template;
}

namespace Kelvane::Projectiles {

class Projectile;

// Hands out bolts and takes them back when their flight ends. It makes a new bolt from its
// template, one at a time, only when no bolt is free, and never destroys one: it owns as many
// bolts as were out at the busiest moment (or as were placed, if more).
class ProjectilesPool : public engine::Component {
 public:
  // Scene settings: the bolts placed in the scene (taken over at creation, or at once when set
  // later), and the template of new bolts (its root carries a Projectile).
  void SetProjectiles(const std::vector<Projectile*>& projectiles);
  void SetProjectilePrefab(const engine::Template* prefab) { _projectilePrefab = prefab; }

  // A free bolt, or a new one when none is free; active and ready to Shoot. Null only without a
  // usable template.
  Projectile* Get();

  // Every bolt the pool owns, in the order it took them over, and how many are free.
  std::vector<Projectile*> Projectiles() const { return _pool.Members(); }
  size_t FreeCount() const { return _pool.FreeCount(); }

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void TakeOver(Projectile& projectile, bool free);
  void ReturnToPool(Projectile& projectile);
  Projectile* Create();

  // Before creation its members are the placed bolts, none free yet.
  engine::Pool<Projectile> _pool;
  const engine::Template* _projectilePrefab = nullptr;
  // The return handlers on the bolts' OnHit, while enabled.
  engine::Connections _returns;
  bool _isCreated = false;
  bool _isListening = false;
  bool _wasDisabled = false;
};

}  // namespace Kelvane::Projectiles
