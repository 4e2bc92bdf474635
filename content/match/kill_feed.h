#pragma once
#include <vector>

class Health;

namespace engine {
class Scene;
}

namespace Kelvane::KillBoard {
class KillBoard;
}

namespace content {

// Entries the feed shows at once.
inline constexpr int KILL_FEED_ROWS = 4;
inline constexpr int KILL_FEED_SORT_ORDER = 6;

// The kill feed in a screen canvas "KillFeedCanvas": "KillFeed" (top right, below the wallet) lays
// out the rows in use; "KillFeedPool" keeps `rows` free rows "KillFeedRow" (labels "KillerName" and
// "VictimName", icon "BulletImage"). It reports the deaths of `healths`.
Kelvane::KillBoard::KillBoard& BuildKillFeed(engine::Scene& scene, const std::vector<Health*>& healths,
                                             int rows = KILL_FEED_ROWS);
// The same for every health in the scene so far, inactive ones too: build it after the fighters.
Kelvane::KillBoard::KillBoard& BuildKillFeed(engine::Scene& scene);

}  // namespace content
