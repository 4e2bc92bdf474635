#pragma once
#include "engine/core/component.h"

namespace Kelvane::Core {

// Loads the game's scenes by build index and, in every scene, reports the scene's start to
// analytics and hides (main menu) or shows (levels) the banner at the end of its first frame.
class SceneLoader : public engine::Component {
 public:
  static constexpr int MainMenuIndex = 0;
  static constexpr int ArenaSceneIndex = 1;
  static constexpr int DeathmatchSceneIndex = 2;
  static constexpr int TimerSceneIndex = 3;

  // True when the active scene's build index is `sceneIndex`.
  static bool IsTargetSceneActive(int sceneIndex);

  // Each replaces the current scene at the end of the frame.
  void LoadMainMenu() { LoadScene(MainMenuIndex); }
  void LoadArenaScene() { LoadScene(ArenaSceneIndex); }
  void LoadDeathmatchScene() { LoadScene(DeathmatchSceneIndex); }
  void LoadTimerScene() { LoadScene(TimerSceneIndex); }
  void LoadScene(int levelIndex);
  void ReloadLevel();

 protected:
  void BeforeFirstFrame() override;

 private:
  engine::Routine SendStartLevelEvents();
};

}  // namespace Kelvane::Core
