#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces the match modes of every scene that has them: the level timer's end, the leaderboard's
// rows after every sort, when the big board opens and when the player's row is doubled, and each
// kill-feed row as it is shown (docs/sim.md, "Timed level, leaderboard and kill feed").
void AttachMatchTrace(engine::Application& app, Trace& trace);

}  // namespace sim
