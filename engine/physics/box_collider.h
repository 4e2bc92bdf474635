#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A box of `Size` (local units, before the object's scale) around the collider's centre.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  explicit BoxCollider(Vector3 size) : Collider(ColliderShape::Box), _size(size) {}

  Vector3 Size() const { return _size; }
  void SetSize(Vector3 size);

 protected:
  void DescribeSize(ColliderLocalShape& shape) const override;

 private:
  Vector3 _size = Vector3::One();
};

}  // namespace engine
