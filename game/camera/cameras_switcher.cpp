/*
 * Switches between three camera modes by turning the aim camera on or off and rewriting the follow
 * camera's orbits. A request for the mode already current returns at once. Only the switch to
 * follow clears the reset flag; FrameStep then adds up frame time until it sets the flag again.
 */
#include "game/camera/cameras_switcher.h"

#include "engine/camera/free_look_camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"

namespace Kelvane::Camera {

using Ring = engine::FreeLookCamera::Ring;

void CamerasSwitcher::SetAimCamera(engine::VirtualCamera* aimCamera) { _aimCamera.Reset(aimCamera); }

void CamerasSwitcher::SetFollowCamera(engine::FreeLookCamera* followCamera) { _followCamera.Reset(followCamera); }

void CamerasSwitcher::SetDefaultOrbits(engine::FreeLookCamera& camera) {
  camera.SetOrbit(Ring::Top, DEFAULT_ORBIT_TOP_RIG_HEIGHT, DEFAULT_ORBIT_TOP_RADIUS);
  camera.SetOrbit(Ring::Middle, DEFAULT_ORBIT_MIDDLE_RIG_HEIGHT, DEFAULT_ORBIT_MIDDLE_RADIUS);
  camera.SetOrbit(Ring::Bottom, DEFAULT_ORBIT_BOTTOM_RIG_HEIGHT, DEFAULT_ORBIT_BOTTOM_RADIUS);
}

// The heights are three times the default ones, such as 13.5 against 4.5, with one radius of 10
// for all three rings.
void CamerasSwitcher::SetGiantOrbits(engine::FreeLookCamera& camera) {
  camera.SetOrbit(Ring::Top, GIANT_ORBIT_TOP_RIG_HEIGHT, GIANT_ORBITS_RADIUS);
  camera.SetOrbit(Ring::Middle, GIANT_ORBIT_MIDDLE_RIG_HEIGHT, GIANT_ORBITS_RADIUS);
  camera.SetOrbit(Ring::Bottom, GIANT_ORBIT_BOTTOM_RIG_HEIGHT, GIANT_ORBITS_RADIUS);
}

void CamerasSwitcher::SetAimCameraEnabled(bool enabled) {
  if (engine::VirtualCamera* aim = _aimCamera.Get()) aim->SetEnabled(enabled);
}

void CamerasSwitcher::FollowCamera() {
  if (_currentCameraTye == CameraType::Follow) return;
  if (engine::FreeLookCamera* follow = _followCamera.Get()) SetDefaultOrbits(*follow);
  _isCameraReseted = false;
  SetAimCameraEnabled(false);
  _currentCameraTye = CameraType::Follow;
}

void CamerasSwitcher::AnimCamera() {
  if (_currentCameraTye == CameraType::Aim) return;
  // Giant mode may have left its wide orbits on the follow camera.
  if (engine::FreeLookCamera* follow = _followCamera.Get()) SetDefaultOrbits(*follow);
  SetAimCameraEnabled(true);
  _currentCameraTye = CameraType::Aim;
}

void CamerasSwitcher::GiantCamera() {
  if (_currentCameraTye == CameraType::Giant) return;
  SetAimCameraEnabled(false);
  if (engine::FreeLookCamera* follow = _followCamera.Get()) SetGiantOrbits(*follow);
  _currentCameraTye = CameraType::Giant;
}

void CamerasSwitcher::FrameStep() {
  if (_isCameraReseted) return;
  _timer += App().GetTime().DeltaSeconds();
  // With 0.1 s frames counted from zero, the fifth brings 0.5, past 0.45, and ends the wait; the
  // timer is cleared for the next one.
  if (engine::Time::IsLater(_timer, AIM_TO_FOLLOW_BLEND_TIME)) {
    _timer = 0;
    _isCameraReseted = true;
  }
}

}  // namespace Kelvane::Camera
