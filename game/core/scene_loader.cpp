/*
 * Passes scene loads on to the application and, before the first frame, starts a routine that
 * raises OnSceneStarted with the active scene's index.
 */
#include "game/core/scene_loader.h"

#include "engine/core/application.h"

namespace Kelvane::Core {

bool SceneLoader::IsTargetSceneActive(int sceneIndex) {
  return engine::Application::Current().Scenes().ActiveSceneIndex() == sceneIndex;
}

void SceneLoader::LoadScene(int levelIndex) { App().Scenes().LoadScene(levelIndex); }

void SceneLoader::ReloadLevel() { LoadScene(App().Scenes().ActiveSceneIndex()); }

void SceneLoader::BeforeFirstFrame() { StartRoutine(SendStartLevelEvents()); }

engine::Routine SceneLoader::SendStartLevelEvents() {
  // Subscribers that connect earlier in this frame still get the event.
  co_await engine::EndOfFrame{};
  OnSceneStarted.Raise(App().Scenes().ActiveSceneIndex());
}

}  // namespace Kelvane::Core
