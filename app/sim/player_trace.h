#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces the player's deaths, respawns and mode changes in every scene that has a player, and,
// when `poseEverySeconds` > 0, its pose at that interval of game time.
void AttachPlayerTrace(engine::Application& app, Trace& trace, double poseEverySeconds);

}  // namespace sim
