/*
 * Connects the trace to the running game by calling each subsystem's attach function once with the
 * same application and trace. It also holds one source of its own, which writes a line for each
 * scene load. Nothing is written during the attaching here; lines come later, from the callbacks.
 */
#include "app/sim/trace_sources.h"

#include "app/sim/bots_trace.h"
#include "app/sim/combat_trace.h"
#include "app/sim/enemies_trace.h"
#include "app/sim/flags_trace.h"
#include "app/sim/gates_trace.h"
#include "app/sim/group_trace.h"
#include "app/sim/match_trace.h"
#include "app/sim/sim_services.h"
#include "app/sim/sound_trace.h"
#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "app/sim/weapons_trace.h"
#include "app/sim/zones_trace.h"
#include "engine/core/application.h"

namespace sim {

namespace {

void TraceSceneLoads(engine::Application& app, Trace& trace) {
  // Both references are captured, so the application and the trace must outlive this listener.
  app.OnSceneLoaded.AddListener([&app, &trace](int index) {
    // The lookup can give null for an index, in which case the line keeps its "name" field with an
    // empty text.
    const std::string* name = app.Scenes().NameOf(index);
    trace.Write(TraceEvent::SCENE_LOAD, {{"index", index}, {"name", name ? *name : ""}});
  });
}

}  // namespace

// There is no guard against a second call, which would register the scene listener again and write
// two scene_load lines for each load.
void AttachTraceSources(engine::Application& app, Trace& trace) {
  TraceSceneLoads(app, trace);
  TraceServices(app, trace);
  AttachCombatTrace(app, trace);
  AttachMatchTrace(app, trace);
  AttachEnemiesTrace(app, trace);
  AttachWeaponsTrace(app, trace);
  AttachZonesTrace(app, trace);
  AttachFlagsTrace(app, trace);
  AttachGatesTrace(app, trace);
  AttachGroupTrace(app, trace);
  AttachBotsTrace(app, trace);
  AttachSoundTrace(app, trace);
}

}  // namespace sim
