#pragma once

namespace engine {
class Scene;
}

namespace content {

// The main menu's level buttons, "ArenaButton", "DeathmatchButton" and "TimerButton", in a canvas
// of their own: a tap waits for start-up to allow loading, then loads the button's level through
// the scene's SceneLoader. Build after BuildSceneServices.
void BuildLevelButtons(engine::Scene& scene);

}  // namespace content
