/*
 * Writes trace lines from two events shared by all fighters and pop-ups, so one subscription to
 * each covers every scene without finding objects. Both listeners keep a reference to the trace,
 * which must outlive them.
 */
#include "app/sim/combat_trace.h"

#include <cmath>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/popups/pop_up.h"

namespace sim {

namespace {
double Round2(double v) { return std::round(v * 100) / 100; }

// The object's name stands in only when there is no character info; an empty character name is
// returned as it is.
std::string_view NameOf(const Health& health) {
  const Kelvane::CharacterInfo* info = health.CharacterInfo();
  return info ? info->CharacterName() : health.Object().Name();
}
}  // namespace

void AttachCombatTrace(engine::Application&, Trace& trace) {
  Health::OnAnyHit().AddListener(
      [&trace](const Kelvane::CharacterInfo& dealer, Health& victim, float damage, bool killed) {
        trace.Write(TraceEvent::HIT, {{"dealer", dealer.CharacterName()},
                                      {"victim", NameOf(victim)},
                                      {"damage", Round2(damage)},
                                      {"health", Round2(victim.CurrentHealth())},
                                      {"killed", killed}});
        // A killing hit gives two lines, HIT first and then KILL.
        if (killed)
          trace.Write(TraceEvent::KILL,
                      {{"killer", dealer.CharacterName()}, {"victim", NameOf(victim)}, {"by_player", dealer.IsMain()}});
      });
  Kelvane::PopUps::PopUp::OnShown().AddListener(
      [&trace](Kelvane::PopUps::PopUp::Kind kind, int number, engine::Vector3) {
        // Any kind other than Money is written as "damage". A money pop-up of 50 gives a POP_UP
        // line with number 50, then a MONEY line with paid 50.
        const bool money = kind == Kelvane::PopUps::PopUp::Kind::Money;
        trace.Write(TraceEvent::POP_UP, {{"kind", money ? "money" : "damage"}, {"number", number}});
        if (money) trace.Write(TraceEvent::MONEY, {{"paid", number}});
      });
}

}  // namespace sim
