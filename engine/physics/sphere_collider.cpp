#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  GeometryChanged();
}

void SphereCollider::ScaleShape(ColliderGeometry& g, Vector3 s) const {
  g.radius = _radius * std::max({s.x, s.y, s.z});
}

}  // namespace engine
