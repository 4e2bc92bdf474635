#pragma once
#include <string>
#include <vector>

#include "content/enemies/enemy_template.h"
#include "engine/math/vector3.h"

namespace engine {
class Scene;
}

namespace Kelvane::Enemies {
class EnemiesHolder;
class EnemySpawner;
class Enemy;
}  // namespace Kelvane::Enemies

namespace content {

// One spawner: where it stands, the patrol area its enemies share, and where each enemy waits
// for its turn (world positions).
struct EnemySpawnerPlacement {
  std::string name;
  engine::Vector3 position;
  engine::Vector3 patrolCenter;
  float patrolRadius = 6.0f;
  std::vector<engine::Vector3> enemyPositions;
  // Its enemies are shown as "<shownAs> Eye 1", ... (their object names keep the spawner's name).
  std::string shownAs{};
};

// What BuildEnemySpawners made: the holder listing every enemy's health, the spawners and the
// enemies, spawner by spawner.
struct EnemiesRig {
  Kelvane::Enemies::EnemiesHolder* holder = nullptr;
  std::vector<Kelvane::Enemies::EnemySpawner*> spawners;
  std::vector<Kelvane::Enemies::Enemy*> enemies;
};

// The arena's three spawners of three enemies each: east, west and north of the centre
// platform, with patrol areas clear of the player's start at (0, 0, -20).
std::vector<EnemySpawnerPlacement> ArenaEnemySpawners();

// Spawner objects (named as placed) each holding its enemies ("<spawner> Eye 1", ...), and the
// holder "EnemiesHolder" listing every enemy's health in that order. Build it before the scene's
// installer, which binds the holder.
EnemiesRig BuildEnemySpawners(engine::Scene& scene, const std::vector<EnemySpawnerPlacement>& placements);
// The same with the arena's placements.
EnemiesRig BuildEnemySpawners(engine::Scene& scene);

}  // namespace content
