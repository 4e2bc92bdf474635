#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {

class PhysicsWorld;

// A body that moves its object and the colliders below it. Each physics step a non-kinematic
// body moves by velocity × step (no forces, gravity or collision response); a kinematic body is
// moved only by whoever sets its transform. Either way its colliders are moving colliders, so
// they report trigger entries with static ones.
class RigidBody : public Component {
 public:
  // World units per second.
  Vector3 Velocity() const { return _velocity; }
  void SetVelocity(Vector3 velocity) { _velocity = velocity; }
  bool IsKinematic() const { return _kinematic; }
  void SetKinematic(bool kinematic) { _kinematic = kinematic; }

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  PhysicsWorld* _world = nullptr;
  Vector3 _velocity;
  bool _kinematic = false;
};

}  // namespace engine
