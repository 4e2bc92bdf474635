#pragma once
#include <functional>
#include <vector>

#include "engine/core/container.h"

namespace engine {
class Camera;
}

// Fills the scene's dependency container with the single instances components ask for. The main
// camera reaches every component that implements engine::IInjectable and resolves an
// engine::Camera, before the scene's creation hooks run. Whatever else the scene hands over (the
// weapons holder, the enemies holder) is bound for whoever asks; a scene without one binds none.
class SceneInstaller : public engine::Installer {
 public:
  // Scene settings.
  void SetMainCamera(engine::Camera* camera) { _mainCamera = camera; }
  engine::Camera* MainCamera() const { return _mainCamera; }
  // Binds `instance` as the T of the scene; a later instance of the same T replaces it.
  template <class T>
  void AddBinding(T* instance) {
    if (instance) _bindings.push_back([instance](engine::Container& c) { c.BindInstance<T>(instance); });
  }

  void InstallBindings() override;

 private:
  engine::Camera* _mainCamera = nullptr;
  std::vector<std::function<void(engine::Container&)>> _bindings;
};
