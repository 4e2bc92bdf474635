/*
 * Overwrites the body's velocity on each call, and does nothing before Initialize supplies a body.
 */
#include "game/projectiles/projectile_mover.h"

#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

namespace Kelvane::Projectiles {

void ProjectileMover::ProcessMove() {
  if (_rigidbody) _rigidbody->SetVelocity(GetTransform().Forward() * _moveSpeed);
}

}  // namespace Kelvane::Projectiles
