#pragma once
#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Kelvane {

// Gives a world-space canvas the scene's main camera, the one it is drawn and pressed through.
class WorldCameraCanvasInitializer : public engine::Component, public engine::IInjectable {
 public:
  // Scene setting; unset, the canvas on this object.
  void SetCanvas(engine::Canvas* canvas);
  engine::Canvas* Canvas() const;

  void Inject(const engine::Container& container) override;
  void Constructor(engine::Camera* mainCamera);

 private:
  engine::Handle<engine::Canvas> _canvas;
};

}  // namespace Kelvane
