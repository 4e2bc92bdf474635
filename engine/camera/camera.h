#pragma once
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// The scene's view onto the world; the main camera is the one flagged main.
// A perspective projection onto the application's screen (pixels, origin bottom left, y up);
// the viewport is the same screen in [0, 1] on both axes.
class Camera : public Component {
 public:
  ~Camera() override;

  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float NearClip() const { return _nearClip; }
  float FarClip() const { return _farClip; }
  void SetClipPlanes(float nearClip, float farClip) {
    _nearClip = nearClip;
    _farClip = farClip;
  }
  bool IsMain() const { return _isMain; }
  void SetMain(bool isMain) { _isMain = isMain; }

  // The first active, enabled camera flagged main: in the active scene, else among the objects
  // kept across loads. Main() asks the running application.
  static Camera* FindMain(Application& app);
  static Camera* Main();

  // The screen this camera draws to, in pixels.
  Vector2 ScreenSize() const;
  int PixelWidth() const;
  int PixelHeight() const;
  // Width over height (1 for an empty screen).
  float Aspect() const;

  // The ray from the near plane through a screen point (pixels); a 3-vector's z is ignored.
  Ray ScreenPointToRay(Vector2 screenPoint) const;
  Ray ScreenPointToRay(Vector3 screenPoint) const { return ScreenPointToRay(Vector2{screenPoint.x, screenPoint.y}); }
  Ray ViewportPointToRay(Vector2 viewportPoint) const;

  // (x, y) in pixels and z the distance in front of the camera along its forward (negative behind).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // The world point at screen (x, y) pixels, z units in front of the camera along its forward.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  // The camera-space direction through a viewport point, with z = 1.
  Vector3 ViewDirection(Vector2 viewportPoint) const;
  Vector2 ScreenToViewport(Vector2 screenPoint) const;

  float _fieldOfView = 60.0f;  // vertical, degrees
  float _nearClip = 0.3f;
  float _farClip = 1000.0f;
  bool _isMain = true;
  RegistryPlace<Camera> _listed;
};

}  // namespace engine
