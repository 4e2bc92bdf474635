/*
 * Static shortcuts that fetch the current application's physics world and hand it the query with
 * its arguments unchanged. No state is kept here, so results follow the world's own rules, and a
 * change of current application takes effect at the next call.
 */
#pragma once
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

// Queries on the running application's physics world, for code that holds no reference to it.
class Physics {
 public:
  static PhysicsWorld& World();

  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = PhysicsWorld::INFINITE_DISTANCE, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
  }
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = PhysicsWorld::INFINITE_DISTANCE,
                      uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return World().Raycast(ray, hit, maxDistance, layerMask, triggers);
  }
  // Sphere queries default to ALL_LAYERS, whereas the raycasts above default to
  // DEFAULT_RAYCAST_LAYERS; pass a mask explicitly when both must consider the same layers.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = ALL_LAYERS,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
  }
  static bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = ALL_LAYERS,
                          QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return World().CheckSphere(center, radius, layerMask, triggers);
  }
};

}  // namespace engine
