#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A sphere; the object's largest scale axis scales its radius.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  explicit SphereCollider(float radius) : Collider(ColliderShape::Sphere), _radius(radius) {}

  float Radius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  void DescribeSize(ColliderLocalShape& shape) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
