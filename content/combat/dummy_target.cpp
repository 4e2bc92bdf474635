/*
 * Assembles a stationary target from shared fighter parts. The root carries the solid body,
 * identity, health and respawn logic, while the label, bar and hit boxes come from the builders
 * and are handed to the component that uses them.
 */
#include "content/combat/dummy_target.h"

#include <vector>

#include "content/combat/fighter_parts.h"
#include "content/combat/training_dummy.h"
#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/physics/box_collider.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"

namespace content {

namespace {
// A human-sized figure standing on its root's position.
constexpr engine::Vector3 BODY_CENTER{0, 0.7f, 0};
constexpr engine::Vector3 BODY_SIZE{0.7f, 1.4f, 0.45f};
// The head spans 1.62 ± 0.22, from 1.40 to 1.84, and so begins exactly where the body ends (0.7 +
// 1.4 / 2 = 1.4): the hit boxes neither overlap nor leave a gap.
constexpr engine::Vector3 HEAD_CENTER{0, 1.62f, 0};
constexpr engine::Vector3 HEAD_SIZE{0.4f, 0.44f, 0.4f};
constexpr float BAR_HEIGHT = 2.15f;
constexpr float NAME_HEIGHT = 2.45f;
constexpr engine::Color32 NAME_COLOR{255, 140, 40, 255};
}  // namespace

engine::GameObject& BuildDummyTarget(engine::Scene& scene, const char* name, engine::Vector3 position) {
  engine::GameObject& dummy = scene.CreateObject(name);
  dummy.SetLayer(Layers::ENEMY);
  dummy.GetTransform().SetPosition(position);
  // Fighters bump into it; the aim ray passes through this body to the hit boxes inside.
  auto& body = dummy.AddComponent<engine::BoxCollider>(BODY_SIZE);
  body.SetCenter(BODY_CENTER);

  auto& info = dummy.AddComponent<Kelvane::CharacterInfo>();
  info.SetCharacterName(name);
  info.SetNameColor(NAME_COLOR);
  info.SetView(&BuildNameLabel(dummy, NAME_HEIGHT));

  auto& health = dummy.AddComponent<Kelvane::EnemyHealth>();
  health.SetView(&BuildHealthBar(dummy, BAR_HEIGHT));
  health.SetDamageables({&BuildHitBox(dummy, "DummyBody", BODY_CENTER, BODY_SIZE),
                         &BuildHitBox(dummy, "DummyHead", HEAD_CENTER, HEAD_SIZE)});

  // Added last, so the health, collider and CharacterInfo that its Created looks up are already on
  // the object.
  dummy.AddComponent<TrainingDummy>();
  return dummy;
}

}  // namespace content
