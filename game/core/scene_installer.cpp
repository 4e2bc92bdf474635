/*
 * Binds the main camera if there is one, then the added instances in the order they were added.
 */
#include "game/core/scene_installer.h"

#include "engine/camera/camera.h"

void SceneInstaller::InstallBindings() {
  if (_mainCamera) GetContainer().BindInstance<engine::Camera>(_mainCamera);
  for (const auto& bind : _bindings) bind(GetContainer());
}
