#pragma once
#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
}

namespace Kelvane {

// Keeps its object turned the way the main camera looks, so a world-space label or bar reads
// face-on from wherever the camera is.
class LookAtCamera : public engine::Component, public engine::IInjectable {
 public:
  void Inject(const engine::Container& container) override;
  // The container hands over the scene's main camera.
  void Constructor(engine::Camera* mainCamera);
  engine::Camera* MainCamera() const { return _mainCamera.Get(); }

 protected:
  void FrameStep() override;

 private:
  engine::Handle<engine::Camera> _mainCamera;
};

}  // namespace Kelvane
