#pragma once
#include "engine/physics/collider.h"
#include "engine/physics/collision_flags.h"

namespace engine {

// An upright capsule moved by displacement: it slides along the solid colliders whose layers
// touch its own, climbs steps up to StepOffset, walks slopes up to SlopeLimit and treats steeper
// ones as walls. It is itself a collider (solid unless made a trigger) and a body, so the
// colliders below its object move with it.
class CharacterMover : public Collider {
 public:
  CharacterMover() : Collider(ColliderShape::Capsule) {}

  // Moves by `displacement` (world units) and returns where it touched something on the way.
  // Velocity becomes the distance actually moved divided by the frame time.
  CollisionFlags Move(Vector3 displacement);
  // Touched ground during the last move.
  bool IsGrounded() const { return _flags.below; }
  CollisionFlags Flags() const { return _flags; }
  // World units per second, from the last move.
  Vector3 Velocity() const { return _velocity; }
  // Places the object at a world position at once, without sweeping (a teleport).
  void SetPosition(Vector3 worldPosition);

  float Radius() const { return _radius; }
  void SetRadius(float radius);
  // Total height, end caps included.
  float Height() const { return _height; }
  void SetHeight(float height);
  // Highest step climbed without jumping, in world units.
  float StepOffset() const { return _stepOffset; }
  void SetStepOffset(float stepOffset) { _stepOffset = stepOffset < 0 ? 0 : stepOffset; }
  // Steepest walkable slope, in degrees.
  float SlopeLimit() const { return _slopeLimit; }
  void SetSlopeLimit(float degrees);

 protected:
  void Enabled() override;
  void Disabled() override;
  void DescribeSize(ColliderLocalShape& shape) const override;
  bool KeepsUpright() const override { return true; }

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  float _stepOffset = 0.3f;
  float _slopeLimit = 45.0f;
  CollisionFlags _flags;
  Vector3 _velocity;
};

}  // namespace engine
