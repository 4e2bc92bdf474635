#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces the bot players of every scene: when each brain comes on, what it chooses to fetch and
// to hunt, when it stops to shoot, its deaths and respawns (docs/sim.md, "Bot players").
void AttachBotsTrace(engine::Application& app, Trace& trace);

}  // namespace sim
