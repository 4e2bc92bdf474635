/*
 * Converts between screen, viewport and world space for a perspective view, and finds the main
 * camera through a registry that a camera joins in Created and leaves in Destroyed. Going into the
 * world, pixels become viewport coordinates, ViewDirection turns those into a camera-space
 * direction at depth 1, and the transform carries that into world space. No projection is cached
 * here, so a change of field of view takes effect at the next call.
 */
#include "engine/camera/camera.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"

namespace engine {

namespace {
// The application's cameras past their creation hook, in their scenes' order: finding the main
// camera reads them instead of walking every object.
using CameraRegistry = ComponentRegistry<Camera>;

Camera* FirstMain(const std::vector<Camera*>& cameras, const Scene& scene) {
  for (Camera* camera : cameras)
    if (&camera->Object().GetScene() == &scene && camera->Object().ActiveInHierarchy() && camera->IsMain() &&
        camera->IsActiveAndEnabled())
      return camera;
  return nullptr;
}
}  // namespace

Camera::~Camera() = default;

void Camera::Created() { _listed.Join(App().State<CameraRegistry>(), *this); }

void Camera::Destroyed() { _listed.Leave(); }

Camera* Camera::FindMain(Application& app) {
  const std::vector<Camera*>& cameras = app.State<CameraRegistry>().Items();
  if (Camera* c = FirstMain(cameras, app.ActiveScene())) return c;
  return FirstMain(cameras, app.PersistentScene());
}

Camera* Camera::Main() {
  Application* app = Application::TryCurrent();
  return app ? FindMain(*app) : nullptr;
}

Vector2 Camera::ScreenSize() const { return App().GetInput().ScreenSize(); }
int Camera::PixelWidth() const { return static_cast<int>(ScreenSize().x); }
int Camera::PixelHeight() const { return static_cast<int>(ScreenSize().y); }

float Camera::Aspect() const {
  Vector2 s = ScreenSize();
  return s.x > 0 && s.y > 0 ? s.x / s.y : 1.0f;
}

Vector2 Camera::ScreenToViewport(Vector2 p) const {
  Vector2 s = ScreenSize();
  // An empty screen maps to the centre of the view instead of dividing by zero.
  return {s.x > 0 ? p.x / s.x : 0.5f, s.y > 0 ? p.y / s.y : 0.5f};
}

Vector3 Camera::ViewDirection(Vector2 v) const {
  const float tanHalf = std::tan(_fieldOfView * 0.5f * Mathf::DEG_TO_RAD);
  // At depth 1 half the view's height equals tanHalf: with 90 degrees and an aspect of 2, viewport
  // (1, 0.5) gives (2, 0, 1).
  return {(2 * v.x - 1) * tanHalf * Aspect(), (2 * v.y - 1) * tanHalf, 1};
}

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const {
  const Transform& t = GetTransform();
  Vector3 d = ViewDirection(viewportPoint);
  // Starts on the near plane, as nothing closer is drawn.
  return Ray(t.Position() + t.Rotation() * (d * _nearClip), t.Rotation() * d);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const { return ViewportPointToRay(ScreenToViewport(screenPoint)); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = GetTransform();
  // Undoes position and rotation only, so the object's scale has no effect on the projection.
  Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(_fieldOfView * 0.5f * Mathf::DEG_TO_RAD);
  const float z = local.z;
  // A point in the camera's own plane has no projection; the centre is returned rather than
  // dividing by almost zero.
  if (std::fabs(z) < 1e-7f || tanHalf <= 0) return {0.5f, 0.5f, z};
  return {0.5f + local.x / (z * tanHalf * Aspect()) * 0.5f, 0.5f + local.y / (z * tanHalf) * 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  Vector2 s = ScreenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
  const Transform& t = GetTransform();
  // The direction has z = 1, so multiplying by z gives a depth along forward, not a distance along
  // the slanted ray.
  return t.Position() + t.Rotation() * (ViewDirection({viewportPoint.x, viewportPoint.y}) * viewportPoint.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  Vector2 v = ScreenToViewport({screenPoint.x, screenPoint.y});
  return ViewportToWorldPoint({v.x, v.y, screenPoint.z});
}

}  // namespace engine
