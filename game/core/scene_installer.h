#pragma once
#include "engine/core/container.h"

namespace engine {
class Camera;
}

// Fills the scene's dependency container with the single instances components ask for. The main
// camera reaches every component that implements engine::IInjectable and resolves an
// engine::Camera, before the scene's creation hooks run.
//
// The weapons holder and the enemies holder are bound here too, each as its own type, once those
// classes exist (weapons and enemies areas); until then the scene has neither to bind.
class SceneInstaller : public engine::Installer {
 public:
  // Scene setting: the scene's main camera.
  void SetMainCamera(engine::Camera* camera) { _mainCamera = camera; }
  engine::Camera* MainCamera() const { return _mainCamera; }

  void InstallBindings() override;

 private:
  engine::Camera* _mainCamera = nullptr;
};
