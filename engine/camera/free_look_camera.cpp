/*
 * Computes a pose on an orbit around the follow target from two axes: the horizontal one turns the
 * camera, the vertical one picks height and radius between the rings. Each frame input moves both
 * axes first, then Recenter may pull the vertical one back, and only then is its value remembered.
 * That order lets Recenter tell a value written from outside from its own movement.
 */
#include "engine/camera/free_look_camera.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

FreeLookCamera::FreeLookCamera() {
  _orbits[static_cast<int>(Ring::Top)] = {4.5f, 1.75f};
  _orbits[static_cast<int>(Ring::Middle)] = {2.5f, 3.0f};
  _orbits[static_cast<int>(Ring::Bottom)] = {0.4f, 1.3f};
  _xAxis.minValue = -180;
  _xAxis.maxValue = 180;
  _xAxis.wrap = true;
  _xAxis.maxSpeed = 300;
  _xAxis.inputAxisName = "Mouse X";
  _yAxis.value = 0.5f;
  _yAxis.maxSpeed = 2;
  _yAxis.inputAxisName = "Mouse Y";
}

FreeLookCamera::Orbit FreeLookCamera::OrbitAt(float verticalValue) const {
  const float y = Mathf::Clamp01(verticalValue);
  const Orbit& bottom = _orbits[static_cast<int>(Ring::Bottom)];
  const Orbit& middle = _orbits[static_cast<int>(Ring::Middle)];
  const Orbit& top = _orbits[static_cast<int>(Ring::Top)];
  const Orbit& lo = y < 0.5f ? bottom : middle;
  const Orbit& hi = y < 0.5f ? middle : top;
  // Stretches each half to [0, 1]: 0.75 gives 0.5 between middle and top, by default height 3.5
  // and radius 2.375.
  const float t = y < 0.5f ? y * 2 : (y - 0.5f) * 2;
  return {Mathf::LerpUnclamped(lo.height, hi.height, t), Mathf::LerpUnclamped(lo.radius, hi.radius, t)};
}

void FreeLookCamera::Recenter(float deltaTime) {
  const float centre = (_yAxis.minValue + _yAxis.maxValue) * 0.5f;
  // A value written since the last frame counts as input, like a moved stick.
  if (!_yRecentering.enabled || _yAxis.HasInput() || _yAxis.value != _yLastValue) {
    _yIdleSeconds = 0;
    _yRecenterSpeed = 0;
    return;
  }
  _yIdleSeconds += deltaTime;
  if (_yIdleSeconds < _yRecentering.waitTime || _yAxis.value == centre) return;
  // Zero marks a return not yet begun. The speed is set once, so the motion is even: from 1 to 0.5
  // in 2 seconds is 0.25 per second.
  if (_yRecenterSpeed == 0) {
    const float distance = std::fabs(_yAxis.value - centre);
    _yRecenterSpeed = _yRecentering.recenteringTime > 0 ? distance / _yRecentering.recenteringTime : distance;
  }
  _yAxis.value = Mathf::MoveTowards(_yAxis.value, centre, _yRecenterSpeed * deltaTime);
}

CameraPose FreeLookCamera::ComputePose(float deltaTime) {
  _xAxis.Update(deltaTime);
  _yAxis.Update(deltaTime);
  Recenter(deltaTime);
  _yLastValue = _yAxis.value;

  Transform* target = Follow();
  // The axes have already moved by now, so they respond to input even without a target.
  if (!target) return OwnPose();
  const Orbit orbit = OrbitAt(_yAxis.value);
  const Quaternion heading = Quaternion::Euler(0, _xAxis.value, 0);
  CameraPose pose;
  pose.position = target->Position() + heading * Vector3{0, orbit.height, -orbit.radius};
  pose.rotation = LookFrom(pose.position, heading);
  return pose;
}

}  // namespace engine
