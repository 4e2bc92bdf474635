#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  _size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  GeometryChanged();
}

void BoxCollider::ScaleShape(ColliderGeometry& g, Vector3 absoluteScale) const {
  g.halfExtents = Vector3::Scale(_size, absoluteScale) * 0.5f;
}

}  // namespace engine
