#pragma once
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;

// The first thing a ray met.
struct RaycastHit {
  Vector3 point;
  // Unit surface normal at the point, facing the ray's origin side.
  Vector3 normal;
  // From the ray's origin to the point, in world units.
  float distance = 0;
  Collider* collider = nullptr;

  // The object owning the hit collider's rigid body, if any, else the collider's own object.
  GameObject* Object() const;
};

}  // namespace engine
