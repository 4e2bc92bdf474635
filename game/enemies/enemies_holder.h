#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class Health;

namespace Kelvane::Enemies {

// The scene's list of the healths that count as enemies, for the bomb and the bots.
class EnemiesHolder : public engine::Component {
 public:
  // Scene settings.
  void SetEnemies(const std::vector<Health*>& enemies);
  void AddEnemy(Health* enemy);
  std::vector<Health*> Enemies() const;

  // The listed healths above 0, in list order (a new list).
  std::vector<Health*> GetLivesEnemies() const;
  // How many GetLivesEnemies would list.
  int LivesEnemiesCount() const;
  // One of the living ones chosen uniformly at random, or null when none lives.
  Health* GetEnemyHealth() const;

 private:
  std::vector<engine::Handle<Health>> _enemies;
};

}  // namespace Kelvane::Enemies
