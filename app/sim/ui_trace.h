#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Writes a "ui" line to the trace whenever what the interface shows changes (docs/sim.md,
// "Interface trace"), checked at the end of every frame.
void AttachUiTrace(engine::Application& app, Trace& trace);

}  // namespace sim
