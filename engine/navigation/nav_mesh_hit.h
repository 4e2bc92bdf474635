#pragma once
#include "engine/math/vector3.h"

namespace engine {

// Every area of the navigation mesh (there is one: 0, walkable).
inline constexpr int ALL_AREAS = -1;
inline constexpr int WALKABLE_AREA = 0;

// A point found on the navigation mesh.
struct NavMeshHit {
  Vector3 position;
  // From the point asked about, in world units.
  float distance = 0;
};

}  // namespace engine
