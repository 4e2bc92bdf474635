/*
 * Converts between the rectangle's own units and the screen by way of the canvas plane. Each
 * method builds a new frame and checks it before using root, which is null under no canvas.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/canvas.h"

namespace engine {

Rect RectTransform::ScreenRect() const {
  const PlaneFrame f = Frame();
  return f.IsValid() ? f.root->PlaneToScreenRect(f.PlaneRect()) : Rect{};
}

bool RectTransform::TryGetScreenPivot(Vector2& screen) const {
  const PlaneFrame f = Frame();
  // The frame's origin is the pivot, as local (0, 0) maps to it.
  return f.IsValid() && f.root->TryPlaneToScreen(f.origin, screen);
}

bool RectTransform::TryScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  const PlaneFrame f = Frame();
  Vector2 plane;
  // On failure local is left untouched.
  if (!f.IsValid() || !f.root->TryScreenToPlane(screen, plane)) return false;
  local = f.ToLocal(plane);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  // In the plane, so a rectangle scaled to nothing contains nothing.
  const PlaneFrame f = Frame();
  Vector2 plane;
  return f.IsValid() && f.root->TryScreenToPlane(screen, plane) && f.PlaneRect().Contains(plane);
}

}  // namespace engine
