/*
 * Finds the canvas an object belongs to and maps points between screen pixels and a root canvas's
 * plane. In screen space both mappings hand the point back unchanged; in world space they go
 * through a camera and the canvas's transform, with the plane at local z = 0. The mappings report
 * failure by returning false and leave the output untouched, so callers must check before using
 * it.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Created() {
  // Pointer routing and the control locator run wherever there is an interface.
  App().GetSystem<UiSystem>();
}

void Canvas::Enabled() { App().GetSystem<UiSystem>().AddCanvas(*this); }

void Canvas::Disabled() {
  // Without an interface system there is nothing to be removed from, and disabling creates none.
  if (auto* system = App().FindSystem<UiSystem>()) system->RemoveCanvas(*this);
}

Camera* Canvas::ProjectionCamera() const {
  if (Camera* c = _worldCamera.Get()) return c;
  return Camera::FindMain(App());
}

bool Canvas::IsRootCanvas() const { return RootOf(Object()) == this; }

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  // The walk goes on to the topmost parent, so the last canvas found, the outermost, wins.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
  return root;
}

Canvas* Canvas::NearestOf(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

PlaneFrame Canvas::RootFrame() const {
  PlaneFrame f;
  f.root = this;
  if (_mode == RenderMode::ScreenSpace) {
    const Vector2 screen = App().GetInput().ScreenSize();
    f.origin = screen * 0.5f;
    f.scale = {_scaleFactor, _scaleFactor};
    // At 1920 by 1080 pixels and scale factor 2 this is 960 by 540 units, centred on pixel (960,
    // 540).
    const Vector2 size = screen / _scaleFactor;
    f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return f;
  }
  if (const auto* rt = GetComponent<RectTransform>()) {
    const Vector2 size = rt->SizeDelta(), pivot = rt->Pivot();
    f.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  }
  return f;
}

bool Canvas::TryScreenToPlane(Vector2 screen, Vector2& plane) const {
  if (_mode == RenderMode::ScreenSpace) {
    plane = screen;
    return true;
  }
  // A camera of the canvas's own takes precedence, so the main one is looked up only without it.
  return TryScreenToPlane(screen, plane, _worldCamera ? nullptr : Camera::FindMain(App()));
}

bool Canvas::TryScreenToPlane(Vector2 screen, Vector2& plane, const Camera* mainCamera) const {
  if (_mode == RenderMode::ScreenSpace) {
    plane = screen;
    return true;
  }
  const Camera* own = _worldCamera.Get();
  const Camera* camera = own ? own : mainCamera;
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  const Transform& t = GetTransform();
  const Vector3 normal = t.Forward();
  const float facing = Vector3::Dot(ray.direction, normal);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::fabs(facing) < 1e-6f) return false;
  const float distance = Vector3::Dot(t.Position() - ray.origin, normal) / facing;
  // The plane lies behind the ray's start.
  if (distance < 0) return false;
  const Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
  plane = {local.x, local.y};
  return true;
}

bool Canvas::TryPlaneToScreen(Vector2 plane, Vector2& screen) const {
  if (_mode == RenderMode::ScreenSpace) {
    screen = plane;
    return true;
  }
  const Camera* camera = ProjectionCamera();
  if (!camera) return false;
  const Vector3 s = camera->WorldToScreenPoint(GetTransform().TransformPoint({plane.x, plane.y, 0}));
  if (s.z <= 0) return false;
  screen = {s.x, s.y};
  return true;
}

Rect Canvas::PlaneToScreenRect(Rect planeRect) const {
  if (_mode == RenderMode::ScreenSpace) return planeRect;
  const Vector2 corners[4] = {planeRect.Min(),
                              {planeRect.x + planeRect.width, planeRect.y},
                              planeRect.Max(),
                              {planeRect.x, planeRect.y + planeRect.height}};
  Vector2 lo{0, 0}, hi{0, 0};
  for (int i = 0; i < 4; ++i) {
    Vector2 s;
    // One corner that cannot be projected empties the whole result, even if the others are in
    // view.
    if (!TryPlaneToScreen(corners[i], s)) return {};
    // The first corner seeds both bounds; otherwise (0, 0) would always be drawn into the
    // rectangle.
    if (i == 0) lo = hi = s;
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace engine
