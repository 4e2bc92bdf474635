#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces the flags of every scene that has them: captures and losses with the team's colour,
// each payout of a held flag, and the shown bar as it crosses a quarter mark or starts following
// another team (docs/sim.md, "Flags").
void AttachFlagsTrace(engine::Application& app, Trace& trace);

}  // namespace sim
