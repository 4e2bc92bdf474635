/*
 * Registers the body with the physics world on enabling and takes it out through the same cached
 * pointer on disabling.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/application.h"
#include "engine/physics/physics_world.h"

namespace engine {

void RigidBody::Enabled() {
  _world = &App().GetSystem<PhysicsWorld>();
  _world->RegisterBody(*this);
}

void RigidBody::Disabled() {
  if (_world) _world->UnregisterBody(*this);
  _world = nullptr;
}

}  // namespace engine
