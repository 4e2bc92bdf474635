#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Kelvane::Core {

// Loads the game's scenes by build index and, in every scene, announces the scene's start at the
// end of its first frame (the services' SceneStartReporter beside it reports it to analytics and
// hides or shows the banner).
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

  // Raised at the end of the scene's first frame, with the scene's build index.
  engine::Event<int> OnSceneStarted;

 protected:
  void BeforeFirstFrame() override;

 private:
  engine::Routine SendStartLevelEvents();
};

}  // namespace Kelvane::Core
