/*
 * Turns what the bots do into trace lines. A scene-loaded listener gathers the bots of the active
 * scene and hands each to Watch, which subscribes to its events; from then on those events alone
 * drive the writing. The listeners hold the trace and the application by reference, so both must
 * outlive any event that can still fire.
 */
#include "app/sim/bots_trace.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/player/costume_template.h"
#include "game/player/fake/fake_player.h"
#include "game/player/player_costume_holder.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_type.h"

namespace sim {

namespace {

using Kelvane::Player::Fake::FakePlayer;

// Two decimals, halves away from zero: 1.237 becomes 123.7, rounds to 124 and gives 1.24.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

Json Position(engine::Vector3 p) { return Json::array({Round2(p.x), Round2(p.y), Round2(p.z)}); }

// A fighter by its shown name, or by its object's name when it has none.
std::string_view NameOf(const engine::Component& c) {
  // An empty shown name counts as none, so the line still identifies the fighter by its object.
  if (const auto* info = c.GetComponent<Kelvane::CharacterInfo>(); info && !info->CharacterName().empty())
    return info->CharacterName();
  return c.Object().Name();
}

void Watch(FakePlayer& bot, Trace& trace) {
  bot.OnBrainStarted.AddListener([&trace](FakePlayer& b) { trace.Write(TraceEvent::BOT_READY, {{"who", NameOf(b)}}); });
  bot.OnWeaponTargetChosen.AddListener([&trace](FakePlayer& b, Kelvane::Weapons::Weapon& weapon) {
    trace.Write(TraceEvent::BOT_WEAPON_TARGET, {{"who", NameOf(b)},
                                                {"pick_up", weapon.Object().Name()},
                                                {"weapon", Kelvane::Weapons::WeaponTypeName(weapon.Type())}});
  });
  bot.OnEnemyTargetChosen.AddListener([&trace](FakePlayer& b, Health& enemy) {
    trace.Write(TraceEvent::BOT_TARGET, {{"who", NameOf(b)}, {"target", NameOf(enemy)}});
  });
  bot.OnAttackStarted.AddListener([&trace](FakePlayer& b, Health& enemy) {
    // Measured between the two transforms when the attack starts, before rounding.
    const double distance = engine::Vector3::Distance(b.GetTransform().Position(), enemy.GetTransform().Position());
    trace.Write(TraceEvent::BOT_ATTACK,
                {{"who", NameOf(b)}, {"target", NameOf(enemy)}, {"distance", Round2(distance)}});
  });
  bot.OnReSpawned.AddListener([&trace](FakePlayer& b) {
    const auto* costumes = b.GetComponent<Kelvane::Player::PlayerCostumeHolder>();
    // A bot without a costume holder, or with no current costume, gets an empty "costume" instead
    // of a null dereference.
    const auto* costume = costumes ? costumes->CurrentCostumeReference() : nullptr;
    trace.Write(TraceEvent::BOT_RESPAWNED,
                {{"who", NameOf(b)},
                 {"position", Position(b.GetTransform().Position())},
                 {"costume", costume ? std::string_view(costume->Name()) : std::string_view()}});
  });
  // Written at the killing hit, before the bot's own death handling drops its weapon.
  if (Health* health = bot.GetComponent<Health>()) {
    // The listener keeps a handle and looks the component up at each call; if it no longer
    // resolves, the line is still written, with an empty position.
    engine::Handle<Health> handle(health);
    health->OnLastHit.AddListener(
        [&trace, handle](const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo& victim) {
          const Health* h = handle.Get();
          trace.Write(TraceEvent::BOT_DIED, {{"who", victim.CharacterName()},
                                             {"killer", killer.CharacterName()},
                                             {"position", h ? Position(h->GetTransform().Position()) : Json()}});
        });
  }
}

}  // namespace

// Call once, before the first scene loads: scenes loaded earlier get no listeners, and a second
// call would write every line twice.
void AttachBotsTrace(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    std::vector<FakePlayer*> bots;
    app.ActiveScene().FindComponents(bots, true);
    for (FakePlayer* bot : bots) Watch(*bot, trace);
  });
}

}  // namespace sim
