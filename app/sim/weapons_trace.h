#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces, in every scene loaded, the weapons fighters take, throw and fire, and the pick-ups on
// the map being taken and coming back (the bomb's going off included).
void AttachWeaponsTrace(engine::Application& app, Trace& trace);

}  // namespace sim
