#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Subscribes the trace to the public events and state of every subsystem present. Called once
// before the first scene loads; each subsystem's source re-attaches itself on scene loads.
void AttachTraceSources(engine::Application& app, Trace& trace);

}  // namespace sim
