/*
 * Turns a list of placements into spawners, enemies and one holder of their healths. Each
 * placement becomes an object whose enemies are built as its children, then given to an
 * EnemySpawner on that object. Enemies and healths are collected in the same order, so an index
 * into rig.enemies also fits the list given to the holder.
 */
#include "content/enemies/enemy_spawners.h"

#include <string>

#include "engine/core/scene.h"
#include "game/combat/enemy_health.h"
#include "game/enemies/enemies_holder.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_spawner.h"

namespace content {

// Each enemy waits inside its patrol circle of radius 6: the farthest, such as North's at (-3, 0,
// 19), is about 3.2 units from its centre (0, 0, 20).
std::vector<EnemySpawnerPlacement> ArenaEnemySpawners() {
  return {
      {"EnemySpawnerEast", {18, 0, 8}, {18, 0, 8}, 6.0f, {{16, 0, 6}, {20, 0, 6}, {18, 0, 11}}, "East"},
      {"EnemySpawnerWest", {-18, 0, 8}, {-18, 0, 8}, 6.0f, {{-16, 0, 6}, {-20, 0, 6}, {-18, 0, 11}}, "West"},
      {"EnemySpawnerNorth", {0, 0, 20}, {0, 0, 20}, 6.0f, {{-3, 0, 19}, {3, 0, 19}, {0, 0, 23}}, "North"},
  };
}

EnemiesRig BuildEnemySpawners(engine::Scene& scene, const std::vector<EnemySpawnerPlacement>& placements) {
  EnemiesRig rig;
  std::vector<Health*> healths;
  for (const EnemySpawnerPlacement& placement : placements) {
    engine::GameObject& object = scene.CreateObject(placement.name);
    object.GetTransform().SetPosition(placement.position);
    std::vector<Kelvane::Enemies::Enemy*> enemies;
    for (size_t i = 0; i < placement.enemyPositions.size(); ++i) {
      EnemyPlacement enemy;
      // Numbers start at 1: East's first enemy is named "EnemySpawnerEast Eye 1" and shown as
      // "East Eye 1". With an empty shownAs, displayName stays empty and BuildEnemy shows the
      // object name.
      enemy.name = placement.name + " Eye " + std::to_string(i + 1);
      if (!placement.shownAs.empty()) enemy.displayName = placement.shownAs + " Eye " + std::to_string(i + 1);
      enemy.position = placement.enemyPositions[i];
      enemy.patrolCenter = placement.patrolCenter;
      enemy.patrolRadius = placement.patrolRadius;
      Kelvane::Enemies::Enemy& built = BuildEnemy(scene, &object.GetTransform(), enemy);
      enemies.push_back(&built);
      healths.push_back(built.Object().GetComponent<Kelvane::EnemyHealth>());
    }
    // It spawns one of them in its first frame.
    auto& spawner = object.AddComponent<Kelvane::Enemies::EnemySpawner>();
    spawner.SetEnemies(enemies);
    rig.spawners.push_back(&spawner);
    rig.enemies.insert(rig.enemies.end(), enemies.begin(), enemies.end());
  }
  // Made after the loop, when the healths of all spawners are in; an empty placement list still
  // gives a holder.
  rig.holder = &scene.CreateObject("EnemiesHolder").AddComponent<Kelvane::Enemies::EnemiesHolder>();
  rig.holder->SetEnemies(healths);
  return rig;
}

EnemiesRig BuildEnemySpawners(engine::Scene& scene) { return BuildEnemySpawners(scene, ArenaEnemySpawners()); }

}  // namespace content
