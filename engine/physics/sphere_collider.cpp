/*
 * Setting a radius stores its magnitude, so -2 becomes 2, before the geometry change is reported;
 * the shape description receives it unscaled.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  GeometryChanged();
}

void SphereCollider::DescribeSize(ColliderLocalShape& shape) const { shape.radius = _radius; }

}  // namespace engine
