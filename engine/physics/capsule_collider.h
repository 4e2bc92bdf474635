#pragma once
#include "engine/physics/collider.h"

namespace engine {

// An upright capsule along the object's local y axis: `Height` is the total height, end caps
// included; the y scale scales the height and the larger of the x and z scales the radius.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  CapsuleCollider(float radius, float height) : Collider(ColliderShape::Capsule), _radius(radius), _height(height) {}

  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);

 protected:
  void DescribeSize(ColliderLocalShape& shape) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
};

}  // namespace engine
