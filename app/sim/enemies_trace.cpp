#include "app/sim/enemies_trace.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_attacker.h"

namespace sim {

namespace {

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

Json Position(engine::Vector3 p) { return Json::array({Round2(p.x), Round2(p.y), Round2(p.z)}); }

std::string_view NameOf(const Kelvane::CharacterInfo& info) { return info.CharacterName(); }

// A fighter by its shown name, or by its object's name when it has none.
std::string_view NameOf(const Health& health) {
  if (const auto* info = health.CharacterInfo(); info && !info->CharacterName().empty()) return info->CharacterName();
  return health.Object().Name();
}

std::string_view EnemyName(const Kelvane::Enemies::Enemy& enemy) {
  const auto* info = enemy.GetCharacterInfo();
  return info ? info->CharacterName() : enemy.Object().Name();
}

void Watch(Kelvane::Enemies::Enemy& enemy, Trace& trace) {
  enemy.OnSpawn.AddListener([&trace](Kelvane::Enemies::Enemy& spawned) {
    const engine::Transform* parent = spawned.GetTransform().Parent();
    trace.Write(TraceEvent::ENEMY_SPAWNED,
                {{"enemy", EnemyName(spawned)},
                 {"spawner", parent ? std::string_view(parent->Object().Name()) : std::string_view()},
                 {"position", Position(spawned.GetTransform().Position())}});
  });
  // Written at the killing hit, which comes before the death: the enemy still stands where it
  // died, and its spawner has not yet raised the next one.
  if (Kelvane::EnemyHealth* health = enemy.GetHealth()) {
    health->OnLastHit.AddListener(
        [&trace, health](const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo& victim) {
          trace.Write(TraceEvent::ENEMY_DIED, {{"enemy", NameOf(victim)},
                                               {"killer", NameOf(killer)},
                                               {"position", Position(health->GetTransform().Position())}});
        });
  }
  if (Kelvane::Enemies::EnemyAttacker* attacker = enemy.GetAttacker()) {
    // The listener lives in the attacker's own event, so the attacker outlives every call.
    attacker->OnShoot.AddListener([&trace, attacker](const Kelvane::CharacterInfo& dealer, Health& target) {
      trace.Write(TraceEvent::ENEMY_SHOT, {{"enemy", NameOf(dealer)},
                                           {"target", NameOf(target)},
                                           {"damage", attacker->Damage()},
                                           {"target_health", Round2(target.CurrentHealth())}});
    });
  }
}

}  // namespace

void AttachEnemiesTrace(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    std::vector<Kelvane::Enemies::Enemy*> enemies;
    app.ActiveScene().FindComponents<Kelvane::Enemies::Enemy>(enemies, true);
    for (Kelvane::Enemies::Enemy* enemy : enemies) Watch(*enemy, trace);
  });
}

}  // namespace sim
