#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Kelvane::LevelArena {
class ArenaTutorialArrow;
}

namespace content {

// One arrow of the guide's texture per this many world units along the line.
inline constexpr float TUTORIAL_ARROW_TILE_LENGTH = 1.0f;
// Texture lengths the arrows scroll per second.
inline constexpr float TUTORIAL_ARROW_SPEED = 1.5f;

// Hides the arrow beside it once the player stands within REACHED_DISTANCE of where it points.
class TutorialArrowHider : public engine::Component {
 public:
  static constexpr float REACHED_DISTANCE = 4.0f;  // world units, on the ground plane

 protected:
  void FrameStep() override;
};

// The arena's guide "TutorialArrow": a line on the floor from `player` to `centre` whose arrows
// scroll toward the centre, shown from the first frame and hidden once the player gets there.
Kelvane::LevelArena::ArenaTutorialArrow& BuildTutorialArrow(engine::Scene& scene, engine::Transform& player,
                                                            engine::Vector3 centre);

}  // namespace content
