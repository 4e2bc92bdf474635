#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces, in every scene loaded, the player's stays in reward zones (start, the progress reaching
// its end, rewards, abandoned stays) and the costumes that costume zones hand out.
void AttachZonesTrace(engine::Application& app, Trace& trace);

}  // namespace sim
