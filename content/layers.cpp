/*
 * Builds the collision table and hands it to the physics world. Table names the layers, clears the
 * rows, then fills them in a fixed order; Install passes the finished result on, so a change here
 * reaches physics when Install runs.
 */
#include "content/layers.h"

#include <initializer_list>

#include "engine/core/application.h"
#include "engine/physics/physics_world.h"

namespace content {

engine::PhysicsLayers Layers::Table() {
  engine::PhysicsLayers t;
  t.SetName(DEFAULT, "Default");
  t.SetName(GROUND, "Ground");
  t.SetName(IGNORE_RAYCAST, "Ignore Raycast");
  t.SetName(ENVIRONMENT, "Environment");
  t.SetName(PLAYER, "Player");
  t.SetName(UI, "UI");
  t.SetName(ENEMY, "Enemy");
  t.SetName(HIT_BOX, "HitBox");
  t.SetName(TRIGGER, "Trigger");
  t.SetName(PROJECTILE, "Projectile");
  t.SetName(PLAYER_GROUP, "PlayerGroup");

  auto mask = [](std::initializer_list<int> layers) {
    uint32_t m = 0;
    for (int l : layers) m |= Bit(l);
    return m;
  };
  const uint32_t scenery = mask({DEFAULT, GROUND, IGNORE_RAYCAST, ENVIRONMENT});
  // Rows are mirrored as they are set, so each pair is decided by the later row; the order below
  // goes from the most to the least sociable layer.
  for (int layer = 0; layer < engine::LAYER_COUNT; ++layer) t.SetCollisionMask(layer, 0);
  // Pairs of named layers are stated the same way in both of their rows, so a change needs both.
  // Dropping ENEMY from the PLAYER row alone changes nothing, because the later ENEMY row turns
  // the pair on again.
  t.SetCollisionMask(DEFAULT, engine::ALL_LAYERS & ~Bit(UI));
  t.SetCollisionMask(IGNORE_RAYCAST, engine::ALL_LAYERS & ~Bit(UI));
  t.SetCollisionMask(GROUND, scenery | mask({PLAYER, ENEMY, PLAYER_GROUP, PROJECTILE}));
  t.SetCollisionMask(ENVIRONMENT, scenery | mask({PLAYER, ENEMY, PLAYER_GROUP, PROJECTILE}));
  t.SetCollisionMask(PLAYER, scenery | mask({PLAYER, ENEMY, TRIGGER}));
  t.SetCollisionMask(ENEMY, scenery | mask({PLAYER, ENEMY, PLAYER_GROUP, TRIGGER, PROJECTILE}));
  // Leaving out PLAYER, PLAYER_GROUP and PROJECTILE lets this layer pass through the player, its
  // own members and bolts.
  t.SetCollisionMask(PLAYER_GROUP, scenery | mask({ENEMY, TRIGGER}));
  t.SetCollisionMask(HIT_BOX, mask({DEFAULT, IGNORE_RAYCAST, PROJECTILE}));
  t.SetCollisionMask(TRIGGER, mask({DEFAULT, IGNORE_RAYCAST, PLAYER, ENEMY, PLAYER_GROUP}));
  t.SetCollisionMask(PROJECTILE, scenery | mask({ENEMY, HIT_BOX}));
  t.SetCollisionMask(UI, 0);
  return t;
}

void Layers::Install(engine::Application& app) { app.GetSystem<engine::PhysicsWorld>().SetLayers(Table()); }

}  // namespace content
