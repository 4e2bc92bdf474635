#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces the scripted enemies of every scene: spawns, laser shots and deaths (docs/sim.md,
// "Enemy trace").
void AttachEnemiesTrace(engine::Application& app, Trace& trace);

}  // namespace sim
