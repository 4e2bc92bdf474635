#pragma once
// A standing fighter to shoot at: an EnemyHealth of `health` with its bar and a hit box
// "<name>Body", as the fighter parts give a bot.
#include <string>

#include "content/combat/fighter_parts.h"
#include "engine/core/scene.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"

namespace test_support {

struct StandingTarget {
  Kelvane::CharacterInfo* info = nullptr;
  Kelvane::EnemyHealth* health = nullptr;
  Kelvane::Damageable* hitBox = nullptr;
};

inline StandingTarget BuildStandingTarget(engine::Scene& scene, const char* name, engine::Vector3 position,
                                          float health) {
  StandingTarget t;
  engine::GameObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(position);
  t.info = &o.AddComponent<Kelvane::CharacterInfo>();
  t.info->SetCharacterName(name);
  t.health = &o.AddComponent<Kelvane::EnemyHealth>();
  t.health->SetView(&content::BuildHealthBar(o, 2.2f));
  t.health->SetStartHealth(health);
  t.hitBox = &content::BuildHitBox(o, (std::string(name) + "Body").c_str(), {0, 0.9f, 0}, {0.7f, 1.8f, 0.5f});
  t.health->SetDamageables({t.hitBox});
  return t;
}

}  // namespace test_support
