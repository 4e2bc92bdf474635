/*
 * Rebuilds the pose from the targets each frame without smoothing; the field of view is left out
 * because UpdateState fills it in.
 */
#include "engine/camera/aim_camera.h"

#include "engine/core/transform.h"

namespace engine {

CameraPose AimCamera::ComputePose(float deltaTime) {
  (void)deltaTime;
  Transform* target = Follow();
  if (!target) return OwnPose();
  const Quaternion turn = target->Rotation();
  CameraPose pose;
  pose.position = target->Position() + turn * _offset;
  pose.rotation = LookAt() ? LookFrom(pose.position, turn) : turn;
  return pose;
}

}  // namespace engine
