#pragma once

namespace engine {
class Scene;
}

namespace content {

// The main menu's level buttons, one per level of the level table ("ArenaButton",
// "DeathmatchButton", "TimerButton", ...) in rows of three, in a canvas of their own: a tap waits for start-up to allow
// loading, then loads the button's level through the scene's SceneLoader. Build after BuildSceneServices.
void BuildLevelButtons(engine::Scene& scene);

}  // namespace content
