#include "content/interface/ui_parts.h"

#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"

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

}  // namespace content
