#pragma once
#include <cstdint>

#include "engine/physics/physics_layers.h"

namespace engine {
class Application;
}

namespace content {

// The project's layer table: what each layer is for, the masks scenes give to queries, and
// which layers touch (block each other and report trigger entries).
class Layers {
 public:
  static constexpr int DEFAULT = engine::DEFAULT_LAYER;
  // Floors and ramps fighters stand on; walkable for the navigation mesh.
  static constexpr int GROUND = 1;
  // Left out of queries that give no mask.
  static constexpr int IGNORE_RAYCAST = engine::IGNORE_RAYCAST_LAYER;
  // Walls, covers and props: they block movement, rays and bolts.
  static constexpr int ENVIRONMENT = 3;
  // The player character's mover.
  static constexpr int PLAYER = 4;
  static constexpr int UI = 5;
  // Bot players and scripted enemies.
  static constexpr int ENEMY = 6;
  // The volumes the aim ray, blows and bolts hit on a fighter; they block nobody.
  static constexpr int HIT_BOX = 7;
  // Zones, gates, pick-ups and detection volumes.
  static constexpr int TRIGGER = 8;
  // The drones' bolts.
  static constexpr int PROJECTILE = 9;
  // The player's clones and drones: they neither block the player nor stop its bolts.
  static constexpr int PLAYER_GROUP = 10;

  static constexpr uint32_t Bit(int layer) { return engine::LayerBit(layer); }
  // What fighters stand on (the ground check), and what stops a laser.
  static constexpr uint32_t GROUND_MASK =
      engine::LayerBit(GROUND) | engine::LayerBit(ENVIRONMENT) | engine::LayerBit(DEFAULT);
  // What the player's aim ray and blows hit: hit boxes, and the scenery that hides them.
  static constexpr uint32_t AIM_MASK = GROUND_MASK | engine::LayerBit(HIT_BOX);

  // The table with every name and the touch matrix.
  static engine::PhysicsLayers Table();
  // Gives the application's physics world this table.
  static void Install(engine::Application& app);
};

}  // namespace content
