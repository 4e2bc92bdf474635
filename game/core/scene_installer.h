#pragma once
#include "engine/core/container.h"

namespace engine {
class Camera;
}
namespace Kelvane::Weapons {
class WeaponsHolder;
}
namespace Kelvane::Enemies {
class EnemiesHolder;
}

// Fills the scene's dependency container with the single instances components ask for. The main
// camera reaches every component that implements engine::IInjectable and resolves an
// engine::Camera, before the scene's creation hooks run. The weapons holder and the enemies
// holder are bound for whoever asks; a scene without one binds none.
class SceneInstaller : public engine::Installer {
 public:
  // Scene settings.
  void SetMainCamera(engine::Camera* camera) { _mainCamera = camera; }
  void SetWeaponsHolder(Kelvane::Weapons::WeaponsHolder* holder) { _weaponsHolder = holder; }
  void SetEnemiesHolder(Kelvane::Enemies::EnemiesHolder* holder) { _enemiesHolder = holder; }
  engine::Camera* MainCamera() const { return _mainCamera; }

  void InstallBindings() override;

 private:
  engine::Camera* _mainCamera = nullptr;
  Kelvane::Weapons::WeaponsHolder* _weaponsHolder = nullptr;
  Kelvane::Enemies::EnemiesHolder* _enemiesHolder = nullptr;
};
