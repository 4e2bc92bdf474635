#include "app/sim/trace_sources.h"

#include "app/sim/sim_services.h"
#include "app/sim/trace.h"
#include "engine/core/application.h"

namespace sim {

namespace {

void TraceSceneLoads(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int index) {
    const std::string* name = app.Scenes().NameOf(index);
    trace.Write("scene_load", {{"index", index}, {"name", name ? *name : ""}});
  });
}

}  // namespace

void AttachTraceSources(engine::Application& app, Trace& trace) {
  TraceSceneLoads(app, trace);
  TraceServices(app, trace);
}

}  // namespace sim
