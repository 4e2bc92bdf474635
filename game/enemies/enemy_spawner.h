#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Kelvane::Enemies {

class Enemy;

// Keeps exactly one of its enemies alive: a random one before the first frame, and whenever the
// living one dies, another one of the list at once (the same one only when the list holds one).
class EnemySpawner : public engine::Component {
 public:
  // Scene setting: the enemies it brings to life.
  void SetEnemies(const std::vector<Enemy*>& enemies);
  std::vector<Enemy*> Enemies() const;

  // Index of the enemy alive now.
  int CurrentEnemyIndex() const { return _currentEnemyIndex; }

 protected:
  void Enabled() override;
  void Disabled() override;
  void BeforeFirstFrame() override;

 private:
  void SpawnNext(Enemy& dead);
  void SpawnCurrent();
  void Listen();
  void StopListening();

  std::vector<engine::Handle<Enemy>> _enemies;
  int _currentEnemyIndex = 0;
  bool _isListening = false;
};

}  // namespace Kelvane::Enemies
