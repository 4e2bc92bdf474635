/*
 * Writes trace lines for gate grants, cooldowns and shown badges, driven wholly by events. On each
 * scene load it hooks listeners to every gate and badge enabler found, all sharing one pending
 * slot made for that scene. An enabler only fills the slot; the next grant writes its own line,
 * then the slot's content, and empties it. The application and trace are captured by reference and
 * must outlive the listeners.
 */
#include "app/sim/gates_trace.h"

#include <cmath>
#include <memory>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "game/gates/drone_spawn_gate.h"
#include "game/gates/gate.h"
#include "game/gates/gates_ad_view_enabler.h"
#include "game/gates/invisibility_making_gates.h"
#include "game/gates/player_adding_clones_gate.h"
#include "game/gates/player_multiply_clones_gate.h"
#include "game/gates/speed_up_gate.h"

namespace sim {

namespace {

using Kelvane::Gates::Gate;

// Tests the types in turn and the first match wins, so a class derived from a listed one must be
// tested before its base. A gate of no listed type gives an empty kind, and its lines are still
// written.
const char* KindOf(const Gate& gate) {
  if (dynamic_cast<const Kelvane::Gates::PlayerAddingClonesGate*>(&gate)) return "add_clones";
  if (dynamic_cast<const Kelvane::Gates::PlayerMultiplyClonesGate*>(&gate)) return "multiply_clones";
  if (dynamic_cast<const Kelvane::Gates::DroneSpawnGate*>(&gate)) return "drone";
  if (dynamic_cast<const Kelvane::Gates::SpeedUpGate*>(&gate)) return "speed_up";
  if (dynamic_cast<const Kelvane::Gates::InvisibilityMakingGates*>(&gate)) return "invisibility";
  return "";
}

// Keeps four decimals: 12.34567 becomes 123457 after scaling and rounding, then 12.3457.
double Rounded(double seconds) { return std::round(seconds * 10000) / 10000; }

// The badge enabler shows the badges from the first grant's OnTriggered, before this trace hears
// of that grant: its line waits here and follows the grant's.
using PendingBadges = std::shared_ptr<Json>;

void TraceGate(Trace& trace, Gate& gate, PendingBadges pending) {
  engine::Handle<Gate> handle(&gate);
  // Raised before the gate clears its first-time flag: it still tells whether this was the first.
  gate.OnTriggered.AddListener([&trace, handle, pending] {
    if (!handle) return;
    trace.Write(TraceEvent::GATE_GRANT,
                {{"gate", handle->Object().Name()}, {"kind", KindOf(*handle)}, {"first", handle->IsFreeReward()}});
    // Null means no badges were shown since the last grant. An empty list is not null and would
    // still be written.
    if (pending->is_null()) return;
    trace.Write(TraceEvent::GATE_BADGES, {{"gates", *pending}});
    *pending = nullptr;
  });
  gate.OnCooldownStarted.AddListener([&trace, handle] {
    if (!handle) return;
    trace.Write(
        TraceEvent::GATE_COOLDOWN_START,
        {{"gate", handle->Object().Name()}, {"kind", KindOf(*handle)}, {"until", Rounded(handle->CooldownEndTime())}});
  });
  gate.OnCooldownEnded.AddListener([&trace, handle] {
    if (handle)
      trace.Write(TraceEvent::GATE_COOLDOWN_END, {{"gate", handle->Object().Name()}, {"kind", KindOf(*handle)}});
  });
}

// Each showing replaces the slot's content, so of two showings before a grant only the later is
// traced.
void TraceEnabler(Kelvane::Gates::GatesAdViewEnabler& enabler, PendingBadges pending) {
  enabler.OnAdsViewShown.AddListener([pending](const std::vector<Gate*>& gates) {
    Json names = Json::array();
    for (const Gate* gate : gates) names.push_back(gate->Object().Name());
    *pending = std::move(names);
  });
}

}  // namespace

void AttachGatesTrace(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    engine::Scene& scene = app.ActiveScene();
    // Starts out null, which TraceGate reads as nothing waiting. The listeners share ownership, so
    // the slot lives on after this function returns.
    auto pending = std::make_shared<Json>();
    std::vector<Gate*> gates;
    scene.FindComponents(gates, true);
    for (Gate* gate : gates) TraceGate(trace, *gate, pending);
    std::vector<Kelvane::Gates::GatesAdViewEnabler*> enablers;
    scene.FindComponents(enablers, true);
    for (auto* enabler : enablers) TraceEnabler(*enabler, pending);
  });
}

}  // namespace sim
