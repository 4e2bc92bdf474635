#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

// A collider's shape as placed in the world, after the object's pose and scale.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  Vector3 center;
  Quaternion rotation;
  Vector3 halfExtents;  // box
  float radius = 0;     // sphere and capsule
  float height = 0;     // capsule, end caps included; never below 2 × radius; the axis is local +y
};

// A collider's shape in its object's local space, before the object's pose and scale.
struct ColliderLocalShape {
  ColliderShape shape = ColliderShape::Box;
  bool upright = false;  // turns with the object's heading only, and stays upright
  Vector3 center;
  Vector3 size;      // box, whole lengths
  float radius = 0;  // sphere and capsule
  float height = 0;  // capsule, end caps included
};

// Whether a world point lies inside or on the placed shape.
inline bool GeometryContainsPoint(const ColliderGeometry& g, Vector3 worldPoint) {
  const Vector3 p = Quaternion::Inverse(g.rotation) * (worldPoint - g.center);
  switch (g.shape) {
    case ColliderShape::Box:
      return std::fabs(p.x) <= g.halfExtents.x && std::fabs(p.y) <= g.halfExtents.y &&
             std::fabs(p.z) <= g.halfExtents.z;
    case ColliderShape::Sphere: return p.SqrMagnitude() <= g.radius * g.radius;
    case ColliderShape::Capsule: {
      const float half = std::max(g.height * 0.5f - g.radius, 0.0f);
      const Vector3 axis{0, std::clamp(p.y, -half, half), 0};
      return (p - axis).SqrMagnitude() <= g.radius * g.radius;
    }
  }
  return false;
}

}  // namespace engine
