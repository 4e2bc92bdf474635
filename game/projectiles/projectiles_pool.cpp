#include "game/projectiles/projectiles_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "game/projectiles/projectile.h"

namespace Kelvane::Projectiles {

void ProjectilesPool::SetProjectiles(const std::vector<Projectile*>& projectiles) {
  _returns.Clear();
  _pool.Clear();
  if (!_isCreated) {
    for (Projectile* p : projectiles)
      if (p) _pool.Add(*p, false);
    return;
  }
  for (Projectile* p : projectiles)
    if (p) TakeOver(*p, true);
}

void ProjectilesPool::Created() {
  _isCreated = true;
  std::vector<Projectile*> placed = _pool.Members();
  _pool.Clear();
  for (Projectile* projectile : placed) TakeOver(*projectile, true);
}

void ProjectilesPool::TakeOver(Projectile& projectile, bool free) {
  _pool.Add(projectile, free);
  projectile.Initialize();
  if (_isListening) _returns += projectile.OnHit.Connect(this, &ProjectilesPool::ReturnToPool);
}

// The return handler is held exactly while the pool is enabled. A bolt whose flight ended (or
// was cut short) while the pool was disabled had nobody to take it back: it is reclaimed here.
void ProjectilesPool::Enabled() {
  _isListening = true;
  for (Projectile* projectile : _pool.Members())
    _returns += projectile->OnHit.Connect(this, &ProjectilesPool::ReturnToPool);
  if (!_wasDisabled) return;
  for (Projectile* projectile : _pool.Members()) {
    if (projectile->IsActive() || _pool.IsFree(*projectile)) continue;
    ReturnToPool(*projectile);
  }
}

void ProjectilesPool::Disabled() {
  _isListening = false;
  _wasDisabled = true;
  _returns.Clear();
}

Projectile* ProjectilesPool::Get() {
  Projectile* projectile = _pool.Take();
  if (!projectile) projectile = Create();
  if (!projectile) return nullptr;
  projectile->Object().SetActive(true);
  return projectile;
}

Projectile* ProjectilesPool::Create() {
  if (!_projectilePrefab) return nullptr;
  engine::GameObject& instance = Object().GetScene().Instantiate(*_projectilePrefab, &GetTransform());
  auto* projectile = instance.GetComponent<Projectile>();
  if (!projectile) {
    instance.Destroy();
    return nullptr;
  }
  // A new bolt goes straight out rather than through the queue.
  TakeOver(*projectile, false);
  return projectile;
}

void ProjectilesPool::ReturnToPool(Projectile& projectile) {
  projectile.Object().SetActive(false);
  _pool.Return(projectile);
}

}  // namespace Kelvane::Projectiles
