/*
 * Turns the loader's scene-start announcement into one analytics event and one banner change,
 * chosen by whether the index is the main menu's. The connection is made on enabling and released
 * on disabling, so a disabled reporter sends nothing.
 */
#include "game/services/scene_start_reporter.h"

#include "game/core/save_data.h"
#include "game/core/scene_loader.h"
#include "game/services/ad_manager.h"
#include "game/services/analytic_events.h"

using Kelvane::Core::SaveData;
using Kelvane::Core::SceneLoader;

void SceneStartReporter::Enabled() {
  // With no SceneLoader to be found, no handler is attached and this component stays silent.
  if (SceneLoader* loader = GetComponent<SceneLoader>())
    _sceneStarted = loader->OnSceneStarted.Connect(this, &SceneStartReporter::Report);
}

void SceneStartReporter::Disabled() { _sceneStarted.Release(); }

void SceneStartReporter::Report(int sceneIndex) {
  if (sceneIndex == SceneLoader::MainMenuIndex) {
    AnalyticEvents::MainMenuOpened(SaveData::DaysSinceRegistration());
    AdManager::HideBanner();
  } else {
    AnalyticEvents::LevelStarted(sceneIndex, SaveData::DaysSinceRegistration());
    AdManager::ShowBanner();
  }
}
