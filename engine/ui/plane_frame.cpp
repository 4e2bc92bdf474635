/*
 * Finds where an interface object lies in its canvas plane by composing one parent-to-child step
 * per level. Of climbs the transform parents until a root canvas supplies the first frame, then
 * applies Child on the way back down. Nothing is cached, so each call climbs again.
 */
#include "engine/ui/plane_frame.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Vector2 PlaneFrame::ToLocal(Vector2 plane) const {
  // A zero scale has no inverse, so that axis gives 0, the pivot.
  auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safe(plane.x - origin.x, scale.x), safe(plane.y - origin.y, scale.y)};
}

Rect PlaneFrame::ToPlane(Rect local) const {
  Vector2 a = ToPlane(local.Min()), b = ToPlane(local.Max());
  // A negative scale mirrors the rectangle; keep x, y at the smallest corner.
  return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

PlaneFrame PlaneFrame::Child(const GameObject& child) const {
  return Child(child, child.GetComponent<RectTransform>());
}

PlaneFrame PlaneFrame::Child(const GameObject& child, const RectTransform* rt) const {
  // An invalid frame passes down unchanged, so an object under no canvas ends with a null root.
  if (!rt || !IsValid()) return *this;
  const Vector2 aMin = rect.Min() + Vector2{rt->AnchorMin().x * rect.width, rt->AnchorMin().y * rect.height};
  const Vector2 aMax = rect.Min() + Vector2{rt->AnchorMax().x * rect.width, rt->AnchorMax().y * rect.height};
  const Vector2 span = aMax - aMin;
  // With parent x from -100, width 200, anchors 0 and 1, size delta -20, pivot 0.5 and anchored
  // position 5, the span is 200, the size 180, the pivot lands at -100 + 100 + 5 = 5 and the
  // rectangle starts 90 before it.
  const Vector2 size = span + rt->SizeDelta();
  const Vector2 pivot = rt->Pivot();
  const Vector2 pivotInParent = aMin + Vector2{span.x * pivot.x, span.y * pivot.y} + rt->AnchoredPosition();
  const Vector3 s = child.GetTransform().LocalScale();
  PlaneFrame f;
  f.root = root;
  // Mapped by the parent's frame, so the child's own scale does not move its pivot.
  f.origin = ToPlane(pivotInParent);
  f.scale = {scale.x * s.x, scale.y * s.y};
  f.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  return f;
}

PlaneFrame PlaneFrame::Of(const GameObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->RootFrame();
  const Transform* parent = object.GetTransform().Parent();
  if (!parent) return {};
  return Of(parent->Object()).Child(object);
}

}  // namespace engine
