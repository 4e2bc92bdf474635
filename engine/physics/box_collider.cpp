/*
 * Setting a size stores absolute lengths, then tells the base, which reads them back through
 * DescribeSize.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  _size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  GeometryChanged();
}

void BoxCollider::DescribeSize(ColliderLocalShape& shape) const { shape.size = _size; }

}  // namespace engine
