#include "game/enemies/enemies_holder.h"

#include "engine/core/application.h"
#include "game/combat/health.h"

namespace Kelvane::Enemies {

void EnemiesHolder::SetEnemies(const std::vector<Health*>& enemies) { _enemies.assign(enemies.begin(), enemies.end()); }

void EnemiesHolder::AddEnemy(Health* enemy) {
  if (enemy) _enemies.emplace_back(enemy);
}

std::vector<Health*> EnemiesHolder::Enemies() const {
  std::vector<Health*> result;
  for (const auto& e : _enemies)
    if (Health* health = e.Get()) result.push_back(health);
  return result;
}

std::vector<Health*> EnemiesHolder::GetLivesEnemies() const {
  std::vector<Health*> result;
  for (const auto& e : _enemies)
    if (Health* health = e.Get(); health && health->CurrentHealth() > 0) result.push_back(health);
  return result;
}

Health* EnemiesHolder::GetEnemyHealth() const {
  const std::vector<Health*> lives = GetLivesEnemies();
  if (lives.empty()) return nullptr;
  return lives[static_cast<size_t>(App().GetRandom().Range(0, static_cast<int>(lives.size())))];
}

}  // namespace Kelvane::Enemies
