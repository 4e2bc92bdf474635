/*
 * Tests a sphere at the character's feet and keeps the answer until the next check.
 */
#include "game/player/ground_checker.h"

#include "engine/physics/physics.h"

namespace Kelvane {

void GroundChecker::CheckGround() {
  engine::Vector3 point = GetTransform().Position();
  // With the defaults the centre rises 0.14 and the radius is 0.28, so the sphere reaches 0.14
  // below the feet.
  point.y -= _groundedOffset;
  _isGrounded = engine::Physics::CheckSphere(point, _groundedRadius, _groundLayers, engine::QueryTriggers::Ignore);
}

}  // namespace Kelvane
