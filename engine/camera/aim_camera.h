#pragma once
#include "engine/camera/virtual_camera.h"
#include "engine/math/vector3.h"

namespace engine {

// Held at a fixed offset in its follow target's frame (rotation only, not scale) and turned with
// the target, so it looks along the target's forward; with a look-at target it looks at that
// instead. Switched on and off with its enabled flag.
class AimCamera : public VirtualCamera {
 public:
  // Offset from the follow target along its right, up and forward axes, world units.
  Vector3 Offset() const { return _offset; }
  void SetOffset(Vector3 offset) { _offset = offset; }

 protected:
  CameraPose ComputePose(float deltaTime) override;

 private:
  Vector3 _offset{0.5f, 1.6f, -2.5f};
};

}  // namespace engine
