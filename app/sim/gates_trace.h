#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces, in every scene loaded, what its gates do: each grant, each cooldown starting and
// ending, and the "ad" badges the badge enabler shows.
void AttachGatesTrace(engine::Application& app, Trace& trace);

}  // namespace sim
