/*
 * Chains enemies one after another: an index drawn before the first frame picks the first, and
 * each death event draws the next. The death subscriptions are held only while the component is
 * enabled, and a flag keeps a repeated Listen from adding them twice. Destroyed enemies read as
 * null and are passed over.
 */
#include "game/enemies/enemy_spawner.h"

#include "engine/core/application.h"
#include "game/enemies/enemy.h"

namespace Kelvane::Enemies {

void EnemySpawner::SetEnemies(const std::vector<Enemy*>& enemies) {
  const bool listening = _isListening;
  // Has to run before the list is replaced: it walks _enemies to unsubscribe, and the old enemies
  // would otherwise keep calling SpawnNext.
  StopListening();
  _enemies.assign(enemies.begin(), enemies.end());
  if (listening) Listen();
}

std::vector<Enemy*> EnemySpawner::Enemies() const {
  std::vector<Enemy*> result;
  for (const auto& e : _enemies)
    if (Enemy* enemy = e.Get()) result.push_back(enemy);
  return result;
}

void EnemySpawner::Enabled() { Listen(); }

void EnemySpawner::Disabled() { StopListening(); }

void EnemySpawner::Listen() {
  if (_isListening) return;
  _isListening = true;
  for (const auto& e : _enemies)
    if (Enemy* enemy = e.Get()) enemy->OnDead.Add(this, &EnemySpawner::SpawnNext);
}

void EnemySpawner::StopListening() {
  if (!_isListening) return;
  _isListening = false;
  for (const auto& e : _enemies)
    if (Enemy* enemy = e.Get()) enemy->OnDead.Remove(this, &EnemySpawner::SpawnNext);
}

void EnemySpawner::BeforeFirstFrame() {
  if (_enemies.empty()) return;
  // The upper bound is exclusive: three enemies give 0, 1 or 2.
  _currentEnemyIndex = App().GetRandom().Range(0, static_cast<int>(_enemies.size()));
  SpawnCurrent();
}

// The replacement rises at once, at its own place, in the frame of the death.
void EnemySpawner::SpawnNext(Enemy&) {
  const int count = static_cast<int>(_enemies.size());
  // A single entry is handled apart because the redraw loop could never find a different index and
  // would not end. With three entries and index 1 current, the loop redraws until it gets 0 or 2.
  if (count <= 1) {
    _currentEnemyIndex = 0;
  } else {
    int next = _currentEnemyIndex;
    while (next == _currentEnemyIndex) next = App().GetRandom().Range(0, count);
    _currentEnemyIndex = next;
  }
  SpawnCurrent();
}

void EnemySpawner::SpawnCurrent() {
  // An index kept from a longer list, or 0 on an empty one, spawns nothing.
  if (_currentEnemyIndex < 0 || _currentEnemyIndex >= static_cast<int>(_enemies.size())) return;
  if (Enemy* enemy = _enemies[static_cast<size_t>(_currentEnemyIndex)].Get()) enemy->Spawn();
}

}  // namespace Kelvane::Enemies
