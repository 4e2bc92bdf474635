#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::fabs(height);
  GeometryChanged();
}

void CapsuleCollider::ScaleShape(ColliderGeometry& g, Vector3 s) const {
  g.radius = _radius * std::max(s.x, s.z);
  g.height = std::max(_height * s.y, 2.0f * g.radius);
}

}  // namespace engine
