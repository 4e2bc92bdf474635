#pragma once
#include <cstdint>

#include "engine/camera/camera_pose.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

// A camera placement the brain can show: while it is active and enabled it computes a pose each
// frame after all frame steps; the brain shows the one with the highest priority (on a tie, the
// one enabled last). Without a follow target it films from its own object's pose.
class VirtualCamera : public Component {
 public:
  static constexpr int DEFAULT_PRIORITY = 10;

  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  // The object the camera is held to, and the one it looks at (the follow target when unset).
  Transform* Follow() const;
  void SetFollow(Transform* target);
  Transform* LookAt() const;
  void SetLookAt(Transform* target);
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  // The pose of the last late step; the object's own pose before the first one.
  CameraPose State() const;
  // Grows each time the camera is enabled; the later one wins a priority tie.
  uint64_t ActivationSerial() const { return _activation; }

  // Computes this frame's pose and moves the camera's own object there. Called by the camera
  // system once per frame after the after-frame hooks.
  void UpdateState(float deltaTime);

 protected:
  void Enabled() override;
  void Disabled() override;
  // The pose to film from this frame. The base films from its own object's pose.
  virtual CameraPose ComputePose(float deltaTime);
  CameraPose OwnPose() const;
  // Looks from `position` at the look-at target (else the follow target); `fallback` when there
  // is neither or it sits on the position.
  Quaternion LookFrom(Vector3 position, Quaternion fallback) const;

 private:
  Handle<GameObject> _follow;
  Handle<GameObject> _lookAt;
  CameraPose _state;
  uint64_t _activation = 0;
  int _priority = DEFAULT_PRIORITY;
  float _fieldOfView = 60.0f;
  bool _hasState = false;
};

}  // namespace engine
