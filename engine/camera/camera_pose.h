#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// Where a camera films from: world position, world rotation and vertical field of view.
struct CameraPose {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60.0f;  // degrees
};

}  // namespace engine
