/*
 * Looks the world up on each call and caches nothing.
 */
#include "engine/physics/physics.h"

#include "engine/core/application.h"

namespace engine {

PhysicsWorld& Physics::World() { return Application::Current().GetSystem<PhysicsWorld>(); }

}  // namespace engine
