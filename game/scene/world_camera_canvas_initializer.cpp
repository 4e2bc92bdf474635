/*
 * Takes the camera from the container on injection and passes it to the canvas at once. The canvas
 * therefore has to be set before injection: setting one later does not hand it the camera.
 */
#include "game/scene/world_camera_canvas_initializer.h"

#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"

namespace Kelvane {

void WorldCameraCanvasInitializer::SetCanvas(engine::Canvas* canvas) { _canvas.Reset(canvas); }

engine::Canvas* WorldCameraCanvasInitializer::Canvas() const {
  if (engine::Canvas* canvas = _canvas.Get()) return canvas;
  return GetComponent<engine::Canvas>();
}

void WorldCameraCanvasInitializer::Inject(const engine::Container& container) {
  Constructor(container.Resolve<engine::Camera>());
}

void WorldCameraCanvasInitializer::Constructor(engine::Camera* mainCamera) {
  // A scene that binds no camera keeps whatever the canvas was given.
  if (!mainCamera) return;
  // With neither a set canvas nor one on this object, the camera is dropped.
  if (engine::Canvas* canvas = Canvas()) canvas->SetWorldCamera(mainCamera);
}

}  // namespace Kelvane
