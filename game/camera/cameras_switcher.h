#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/camera/camera_type.h"

namespace engine {
class FreeLookCamera;
class VirtualCamera;
}  // namespace engine

namespace Kelvane::Camera {

// Selects the live camera mode. After a switch back to the follow camera it reports the view as
// not yet reset until the camera system's blend has had time to finish, so the player keeps
// moving its aiming way until then.
class CamerasSwitcher : public engine::Component {
 public:
  static constexpr float AIM_TO_FOLLOW_BLEND_TIME = 0.45f;  // seconds of frame time
  static constexpr float DEFAULT_ORBIT_TOP_RIG_HEIGHT = 4.5f;
  static constexpr float DEFAULT_ORBIT_MIDDLE_RIG_HEIGHT = 2.5f;
  static constexpr float DEFAULT_ORBIT_BOTTOM_RIG_HEIGHT = 0.4f;
  static constexpr float DEFAULT_ORBIT_TOP_RADIUS = 6.0f;
  static constexpr float DEFAULT_ORBIT_MIDDLE_RADIUS = 8.0f;
  static constexpr float DEFAULT_ORBIT_BOTTOM_RADIUS = 6.0f;
  static constexpr float GIANT_ORBIT_TOP_RIG_HEIGHT = 13.5f;
  static constexpr float GIANT_ORBIT_MIDDLE_RIG_HEIGHT = 7.5f;
  static constexpr float GIANT_ORBIT_BOTTOM_RIG_HEIGHT = 1.2f;
  static constexpr float GIANT_ORBITS_RADIUS = 10.0f;

  // Scene settings: the same two cameras the rotator drives.
  void SetAimCamera(engine::VirtualCamera* aimCamera);
  void SetFollowCamera(engine::FreeLookCamera* followCamera);
  engine::VirtualCamera* GetAimCamera() const { return _aimCamera.Get(); }
  engine::FreeLookCamera* GetFollowCamera() const { return _followCamera.Get(); }

  void FollowCamera();
  // Switches to the aim camera.
  void AnimCamera();
  void GiantCamera();

  // False from a switch back to the follow camera until the blend time has passed.
  bool IsCameraReseted() const { return _isCameraReseted; }
  CameraType CurrentCameraType() const { return _currentCameraTye; }

  // Puts the follow camera's three rings at the default heights and radii.
  static void SetDefaultOrbits(engine::FreeLookCamera& camera);
  static void SetGiantOrbits(engine::FreeLookCamera& camera);

 protected:
  void FrameStep() override;

 private:
  void SetAimCameraEnabled(bool enabled);

  engine::Handle<engine::VirtualCamera> _aimCamera;
  engine::Handle<engine::FreeLookCamera> _followCamera;
  CameraType _currentCameraTye = CameraType::Follow;
  float _timer = 0;
  bool _isCameraReseted = true;
};

}  // namespace Kelvane::Camera
