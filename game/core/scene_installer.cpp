#include "game/core/scene_installer.h"

#include "engine/camera/camera.h"
#include "game/enemies/enemies_holder.h"
#include "game/weapons/weapons_holder.h"

void SceneInstaller::InstallBindings() {
  if (_mainCamera) GetContainer().BindInstance<engine::Camera>(_mainCamera);
  if (_weaponsHolder) GetContainer().BindInstance<Kelvane::Weapons::WeaponsHolder>(_weaponsHolder);
  if (_enemiesHolder) GetContainer().BindInstance<Kelvane::Enemies::EnemiesHolder>(_enemiesHolder);
}
