#include "game/core/scene_loader.h"

#include "engine/core/application.h"
#include "game/core/save_data.h"
#include "game/services/ad_manager.h"
#include "game/services/analytic_events.h"

namespace Kelvane::Core {

bool SceneLoader::IsTargetSceneActive(int sceneIndex) {
  return engine::Application::Current().Scenes().ActiveSceneIndex() == sceneIndex;
}

void SceneLoader::LoadScene(int levelIndex) { App().Scenes().LoadScene(levelIndex); }

void SceneLoader::ReloadLevel() { LoadScene(App().Scenes().ActiveSceneIndex()); }

void SceneLoader::BeforeFirstFrame() { StartRoutine(SendStartLevelEvents()); }

engine::Routine SceneLoader::SendStartLevelEvents() {
  co_await engine::EndOfFrame{};
  if (IsTargetSceneActive(MainMenuIndex)) {
    AnalyticEvents::MainMenuOpened(SaveData::DaysSinceRegistration());
    AdManager::HideBanner();
  } else {
    AnalyticEvents::LevelStarted(App().Scenes().ActiveSceneIndex(), SaveData::DaysSinceRegistration());
    AdManager::ShowBanner();
  }
}

}  // namespace Kelvane::Core
