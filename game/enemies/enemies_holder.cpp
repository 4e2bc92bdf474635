/*
 * Keeps the enemies as handles and filters them at each call, skipping healths that were
 * destroyed. Living means a current health above 0, tested anew each time. Dead enemies stay
 * listed, so one whose health is reset counts again without being added.
 */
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

int EnemiesHolder::LivesEnemiesCount() const {
  int count = 0;
  for (const auto& e : _enemies)
    if (const Health* health = e.Get(); health && health->CurrentHealth() > 0) ++count;
  return count;
}

Health* EnemiesHolder::GetEnemyHealth() const {
  // Counted, then walked to the one drawn, without a list per call.
  const int count = LivesEnemiesCount();
  if (count == 0) return nullptr;
  // The draw counts living entries only, since drawn-- is reached after the health test. If
  // entries 0, 2 and 3 live and 1 is drawn, entry 0 lowers it to 0 and entry 2 is returned.
  int drawn = App().GetRandom().Range(0, count);
  for (const auto& e : _enemies)
    if (Health* health = e.Get(); health && health->CurrentHealth() > 0 && drawn-- == 0) return health;
  return nullptr;
}

}  // namespace Kelvane::Enemies
