#pragma once

namespace engine {
class GameObject;
}

namespace Kelvane::Gates {
class StayInRewardZoneTimer;
}

namespace content {

// Gives the player character (the object carrying its mover) the timer of its stays in reward
// zones, with the default 5 s stay. Costume zones, paid weapon pick-ups and gates reward the
// player through it.
Kelvane::Gates::StayInRewardZoneTimer& AddRewardZoneTimer(engine::GameObject& player);

}  // namespace content
