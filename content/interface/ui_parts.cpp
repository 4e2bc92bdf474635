/*
 * Shared steps for building interface objects in code: adding a filled-in rect, creating an object
 * on the UI layer, and attaching the components that turn an object towards the camera.
 */
#include "content/interface/ui_parts.h"

#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/look_at_camera.h"
#include "game/scene/world_camera_canvas_initializer.h"

namespace content {

engine::RectTransform& AddRect(engine::GameObject& o, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                               engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

engine::GameObject& UiObject(engine::Scene& scene, const char* name, engine::Transform& parent) {
  engine::GameObject& o = scene.CreateObject(name, &parent);
  o.SetLayer(Layers::UI);
  return o;
}

void FaceCamera(engine::GameObject& object) {
  if (!object.GetComponent<Kelvane::LookAtCamera>()) object.AddComponent<Kelvane::LookAtCamera>();
  // The canvas must be on the object before the call; without one, just the turning is added. Both
  // components are looked up first, so calling again adds no second copy and picks up a canvas
  // added since.
  if (engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
      canvas && !object.GetComponent<Kelvane::WorldCameraCanvasInitializer>())
    object.AddComponent<Kelvane::WorldCameraCanvasInitializer>().SetCanvas(canvas);
}

}  // namespace content
