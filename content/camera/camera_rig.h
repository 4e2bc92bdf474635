#pragma once
#include "engine/math/vector3.h"

namespace engine {
class AimCamera;
class Camera;
class CameraBrain;
class FreeLookCamera;
class Scene;
class Transform;
}  // namespace engine

namespace Kelvane::Camera {
class CameraRotator;
class CamerasSwitcher;
}  // namespace Kelvane::Camera

namespace content {

struct CameraRig {
  engine::Camera* mainCamera = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::FreeLookCamera* followCamera = nullptr;
  engine::AimCamera* aimCamera = nullptr;
  Kelvane::Camera::CamerasSwitcher* switcher = nullptr;
};

// The aim camera sits over the player's right shoulder (right, up, forward; world units) and wins
// over the follow camera while it is enabled.
inline constexpr engine::Vector3 AIM_CAMERA_OFFSET{0.6f, 1.8f, -2.2f};
inline constexpr int FOLLOW_CAMERA_PRIORITY = 10;
inline constexpr int AIM_CAMERA_PRIORITY = 20;
// The brain's blend between the cameras; the switcher waits as long before it calls the view reset.
inline constexpr float CAMERA_BLEND_TIME = 0.45f;

// The cameras that film the player: the follow free-look camera "PlayerFollowCamera" (default
// rings, no input axes bound), the aim camera "PlayerAimCamera" (off), a brain on the main camera
// (the scene's main camera when `mainCamera` is null, else a new "Main Camera") blending in
// CAMERA_BLEND_TIME with ease in-out, and "CamerasSwitcher". Both cameras follow `target` (the
// player; may be set later with SetFollow). When `rotator` is given it is handed the two cameras.
CameraRig BuildCameraRig(engine::Scene& scene, engine::Transform* target, Kelvane::Camera::CameraRotator* rotator,
                         engine::Camera* mainCamera = nullptr);

}  // namespace content
