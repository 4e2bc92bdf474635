/*
 * Setters store absolute values without checking one against the other; Collider::PlaceShape later
 * raises a height below twice the radius.
 */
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

void CapsuleCollider::DescribeSize(ColliderLocalShape& shape) const {
  shape.radius = _radius;
  shape.height = _height;
}

}  // namespace engine
