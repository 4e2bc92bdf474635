#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

// Sits beside the scene's SceneLoader and answers its announcement at the end of the scene's
// first frame: the main menu reports "main_menu" and hides the banner, a level reports
// "level_start" and shows it.
class SceneStartReporter : public engine::Component {
 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void Report(int sceneIndex);

  // The handler on the loader's OnSceneStarted, while enabled.
  engine::ScopedConnection _sceneStarted;
};
