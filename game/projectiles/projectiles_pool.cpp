#include "game/projectiles/projectiles_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "game/projectiles/projectile.h"

namespace Kelvane::Projectiles {

void ProjectilesPool::SetProjectiles(const std::vector<Projectile*>& projectiles) {
  if (_isListening)
    for (const auto& p : _projectiles)
      if (Projectile* projectile = p.Get()) projectile->OnHit.Remove(this, &ProjectilesPool::ReturnToPool);
  _projectiles.clear();
  _pool.clear();
  for (Projectile* p : projectiles)
    if (p) _projectiles.emplace_back(p);
  if (!_isCreated) return;
  std::vector<engine::Handle<Projectile>> owned;
  owned.swap(_projectiles);
  for (const auto& p : owned)
    if (Projectile* projectile = p.Get()) TakeOver(*projectile);
}

void ProjectilesPool::Created() {
  _isCreated = true;
  std::vector<engine::Handle<Projectile>> placed;
  placed.swap(_projectiles);
  for (const auto& p : placed)
    if (Projectile* projectile = p.Get()) TakeOver(*projectile);
}

void ProjectilesPool::TakeOver(Projectile& projectile) {
  _projectiles.emplace_back(&projectile);
  _pool.emplace_back(&projectile);
  projectile.Initialize();
  if (_isListening) projectile.OnHit.Add(this, &ProjectilesPool::ReturnToPool);
}

// The return handler is held exactly while the pool is enabled. A bolt whose flight ended (or
// was cut short) while the pool was disabled had nobody to take it back: it is reclaimed here.
void ProjectilesPool::Enabled() {
  _isListening = true;
  for (const auto& p : _projectiles)
    if (Projectile* projectile = p.Get()) projectile->OnHit.Add(this, &ProjectilesPool::ReturnToPool);
  if (!_wasDisabled) return;
  for (const auto& p : _projectiles) {
    Projectile* projectile = p.Get();
    if (!projectile || projectile->IsActive()) continue;
    if (std::find(_pool.begin(), _pool.end(), p) != _pool.end()) continue;
    ReturnToPool(*projectile);
  }
}

void ProjectilesPool::Disabled() {
  _isListening = false;
  _wasDisabled = true;
  for (const auto& p : _projectiles)
    if (Projectile* projectile = p.Get()) projectile->OnHit.Remove(this, &ProjectilesPool::ReturnToPool);
}

Projectile* ProjectilesPool::Get() {
  Projectile* projectile = nullptr;
  while (!projectile && !_pool.empty()) {
    projectile = _pool.front().Get();
    _pool.pop_front();
  }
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
  TakeOver(*projectile);
  // A new bolt goes straight out rather than through the queue.
  _pool.pop_back();
  return projectile;
}

void ProjectilesPool::ReturnToPool(Projectile& projectile) {
  projectile.Object().SetActive(false);
  _pool.emplace_back(&projectile);
}

std::vector<Projectile*> ProjectilesPool::Projectiles() const {
  std::vector<Projectile*> out;
  for (const auto& p : _projectiles)
    if (Projectile* projectile = p.Get()) out.push_back(projectile);
  return out;
}

size_t ProjectilesPool::FreeCount() const {
  return static_cast<size_t>(
      std::count_if(_pool.begin(), _pool.end(), [](const auto& p) { return p.Get() != nullptr; }));
}

}  // namespace Kelvane::Projectiles
