/*
 * Records stays in reward zones and the costumes handed out by costume zones. On each scene load
 * it finds the timers and costume givers of the active scene and subscribes to their callbacks,
 * which turn their arguments into trace lines. Zones and costume holders arrive as interfaces, so
 * their names are reached through the component behind them.
 */
#include "app/sim/zones_trace.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "game/gates/i_reward_zone.h"
#include "game/gates/stay_in_reward_zone_timer.h"
#include "game/player/costume_giver.h"
#include "game/player/costume_template.h"
#include "game/player/i_costume_holder.h"

namespace sim {

namespace {

using Kelvane::Gates::IRewardZone;
using Kelvane::Gates::StayInRewardZoneTimer;
using Kelvane::Player::CostumeGiver;

// The object name of whatever component implements an interface.
template <class I>
std::string_view NameOf(I& thing) {
  // A cast across the class hierarchy: the interface need not derive from Component, just the
  // object behind it. If that object is no component the cast gives null and the name is empty.
  const auto* component = dynamic_cast<const engine::Component*>(&thing);
  // The result is a view that does not own its text, so use it at once, as the callers do when
  // building a Json value.
  return component ? std::string_view(component->Object().Name()) : std::string_view();
}

void TraceTimer(Trace& trace, StayInRewardZoneTimer& timer) {
  // Needed by the start listener alone, which reads the waiting time from the timer; the others
  // work from their arguments.
  engine::Handle<StayInRewardZoneTimer> handle(&timer);
  timer.OnStayStarted.AddListener([&trace, handle](IRewardZone& zone) {
    if (handle) trace.Write(TraceEvent::ZONE_STAY_START, {{"zone", NameOf(zone)}, {"waiting", handle->WaitingTime()}});
  });
  timer.OnStayCompleted.AddListener([&trace](IRewardZone& zone) {
    trace.Write(TraceEvent::ZONE_STAY_PROGRESS_END, {{"zone", NameOf(zone)}});
  });
  timer.OnRewardGiven.AddListener([&trace](IRewardZone& zone, bool atEntry) {
    trace.Write(TraceEvent::ZONE_REWARD, {{"zone", NameOf(zone)}, {"at_entry", atEntry}});
  });
  timer.OnStayAbandoned.AddListener([&trace](IRewardZone& zone, float progress) {
    // Progress is kept to hundredths, so 0.456 becomes 45.6, then 46, and is written as 0.46.
    trace.Write(TraceEvent::ZONE_STAY_ABANDONED,
                {{"zone", NameOf(zone)}, {"progress", std::round(static_cast<double>(progress) * 100) / 100}});
  });
}

void TraceCostumeZone(Trace& trace, CostumeGiver& giver) {
  engine::Handle<CostumeGiver> handle(&giver);
  // The costume pointer may be null; the line is still written, with an empty "costume", so
  // readers can tell that case from a missing event.
  giver.OnCostumeGiven.AddListener([&trace, handle](Kelvane::Player::ICostumeHolder& holder,
                                                    const Kelvane::Player::CostumeTemplate* costume, bool giant) {
    if (!handle) return;
    trace.Write(TraceEvent::ZONE_COSTUME,
                {{"zone", handle->Object().Name()},
                 {"holder", NameOf(holder)},
                 {"main", holder.IsMain()},
                 {"costume", costume ? std::string_view(costume->Name()) : std::string_view()},
                 {"giant", giant}});
  });
}

}  // namespace

void AttachZonesTrace(engine::Application& app, Trace& trace) {
  // Listeners belong to the components of one scene, so the search runs again after each load.
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    engine::Scene& scene = app.ActiveScene();
    std::vector<StayInRewardZoneTimer*> timers;
    scene.FindComponents(timers, true);
    for (StayInRewardZoneTimer* timer : timers) TraceTimer(trace, *timer);
    std::vector<CostumeGiver*> givers;
    scene.FindComponents(givers, true);
    for (CostumeGiver* giver : givers) TraceCostumeZone(trace, *giver);
  });
}

}  // namespace sim
