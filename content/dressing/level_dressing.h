#pragma once

namespace engine {
class Scene;
}

namespace content {

// A level's life: the frame-rate cap, and every pick-up on the map spinning with its sign facing
// the camera. Build it last, once the pick-ups exist. Fighters' health bars and name labels face the camera by
// themselves (see content/combat/fighter_parts.h).
void BuildLevelDressing(engine::Scene& scene);

}  // namespace content
