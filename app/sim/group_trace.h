#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces the player's group in every scene that has one: clone and drone counts when they
// change, and the grants of clones and drones (docs/sim.md, "Player group").
void AttachGroupTrace(engine::Application& app, Trace& trace);

}  // namespace sim
