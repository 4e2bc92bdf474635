#pragma once
#include "engine/core/component.h"

namespace engine {
class RigidBody;
}

namespace Kelvane::Projectiles {

// Drives a bolt's body straight along its object's forward direction.
class ProjectileMover : public engine::Component {
 public:
  static constexpr float DEFAULT_MOVE_SPEED = 15.0f;

  // World units per second.
  float MoveSpeed() const { return _moveSpeed; }
  void SetMoveSpeed(float speed) { _moveSpeed = speed; }

  void Initialize(engine::RigidBody* rigidbody) { _rigidbody = rigidbody; }
  // The body's velocity = forward × speed.
  void ProcessMove();

 private:
  float _moveSpeed = DEFAULT_MOVE_SPEED;
  engine::RigidBody* _rigidbody = nullptr;
};

}  // namespace Kelvane::Projectiles
