#pragma once
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class Scene;
}

namespace Kelvane {
class Flag;
}

namespace content {

// The capture zone of every flag: a box of this size (world units) standing on the ground.
inline constexpr engine::Vector3 FLAG_ZONE_SIZE{10, 4, 10};
// Height of the flag's labels (bar number, percent, payout countdown) over the ground.
inline constexpr float FLAG_LABEL_HEIGHT = 5.2f;

// One flag `name` at `position`: the zone (a trigger box on the trigger layer), the pole and
// its cloth "Cloth" (gray until a team takes it), confetti "Confetti", and a world-space canvas
// "FlagCanvas" with the bar "ProgressText", the "%" label "ProcentText", and the payout
// countdown "MoneyTimerImage" and "MoneyTimerText" (hidden until the player's team holds it).
Kelvane::Flag& BuildFlag(engine::Scene& scene, const char* name, engine::Vector3 position);

// The deathmatch's three flags "FlagWest", "FlagEast" and "FlagNorth", in that order, and the
// news line that tells when a team takes or loses one ("FlagNewsCanvas": "You took the West
// flag"). The player's clones controller is handed to each with Flag::SetClonesController.
std::vector<Kelvane::Flag*> BuildFlags(engine::Scene& scene);

}  // namespace content
