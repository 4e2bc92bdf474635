#pragma once
// Bullet backend of the physics world. Only engine/physics sources include this file; the rest of
// the program sees the engine's own types.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"

namespace engine {

class Transform;

// A registered collider's Bullet side and the values the filters read without touching the
// component (layer, trigger flag, whether it is static, the body moving it).
struct ColliderProxy {
  Collider* owner = nullptr;
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  ColliderGeometry geometry;
  uint64_t poseKey = 0;    // transform chain pointers and versions at the last sync
  uint64_t parentKey = 0;  // transform chain pointers only
  uint64_t id = 0;         // the collider's creation serial
  const Component* body = nullptr;
  int layer = 0;
  bool trigger = false;
  bool isStatic = true;
  bool inWorld = false;
  // In the world's list of colliders to sync, at this index.
  bool queued = false;
  size_t queueIndex = 0;
};

// What a query or sweep may see.
struct QueryFilter {
  uint32_t layerMask = ALL_LAYERS;
  bool hitTriggers = false;
  // Skipped: this collider and every collider on its object's subtree.
  const ColliderProxy* self = nullptr;
  const Transform* ignoreTree = nullptr;
  // When set, only colliders whose layer touches this layer in the matrix.
  int touchingLayer = -1;
  const PhysicsLayers* layers = nullptr;

  bool Accepts(const ColliderProxy& p) const;
};

struct BackendHit {
  ColliderProxy* proxy = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};  // world space
};

class BulletWorld {
 public:
  explicit BulletWorld(const PhysicsLayers& layers);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // Builds the proxy's shape and places it from its geometry.
  static void BuildShape(ColliderProxy& p);
  static void Place(ColliderProxy& p);
  void Add(ColliderProxy& p);
  void Remove(ColliderProxy& p);
  // After Place: the broadphase learns the new bounds.
  void UpdateBounds(ColliderProxy& p);
  // After a change of layer, trigger flag or body: pairs are formed again under the new filter.
  void RefreshFilter(ColliderProxy& p);
  // After BuildShape on a proxy already in the world.
  void ShapeReplaced(ColliderProxy& p);

  // Closest hit of a segment; colliders containing the start are skipped.
  bool Raycast(const btVector3& from, const btVector3& to, const QueryFilter& filter, BackendHit& hit) const;
  // Every accepted collider touching the shape at the transform, each once, in any order.
  void Overlap(const btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
               std::vector<ColliderProxy*>& out, bool stopAtFirst);
  // Closest hit of a convex shape swept between two placements; hits whose normal does not oppose
  // the motion (already touching and moving away or along) are skipped.
  bool Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, const QueryFilter& filter,
             BackendHit& hit) const;
  // Every accepted hit along a sweep (for fast bodies crossing thin volumes).
  void SweepAll(const btConvexShape& shape, const btTransform& from, const btTransform& to, const QueryFilter& filter,
                std::vector<ColliderProxy*>& out) const;
  // Deepest penetration of `self` (in the world) into an accepted collider: the push that frees it.
  bool DeepestPenetration(ColliderProxy& self, const QueryFilter& filter, btVector3& push);

  // Candidate pairs from the broadphase that the pair filter let through (bounds overlap).
  void CandidatePairs(std::vector<std::pair<ColliderProxy*, ColliderProxy*>>& out);
  // Exact test: do the two shapes touch or overlap now?
  bool Touching(ColliderProxy& a, ColliderProxy& b);

  // A pair that may report trigger entries: one trigger, not both static, not one body, layers touch.
  static bool ReportablePair(const ColliderProxy& a, const ColliderProxy& b, const PhysicsLayers& layers);

  int ObjectCount() const;

 private:
  struct PairFilter;
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<PairFilter> _pairFilter;
  std::unique_ptr<btCollisionWorld> _world;
};

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace engine
