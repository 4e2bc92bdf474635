#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces every hit and kill (dealer, victim, damage), the pop-ups shown and the money they stand for.
void AttachCombatTrace(engine::Application& app, Trace& trace);

}  // namespace sim
