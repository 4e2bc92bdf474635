#pragma once
// Bullet backend of the physics world. Only engine/physics sources include this file, and its
// interface speaks the engine's types: Bullet's headers are seen by the backend's sources alone.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/physics_layers.h"

namespace engine {

class Collider;
class Component;
class Transform;

// A registered collider's place in the backend and the values the filters read without touching
// the component (layer, trigger flag, whether it is static, the body moving it). Made by
// BulletWorld::MakeProxy, which adds the Bullet side.
struct ColliderProxy {
  virtual ~ColliderProxy();

  // What a queue and a sync read first, together.
  const Transform* transform = nullptr;  // the owner's
  Collider* owner = nullptr;
  uint64_t id = 0;  // the collider's creation serial
  // The next registered collider on the same transform (the transform's watcher note is the first).
  ColliderProxy* nextOnTransform = nullptr;
  // In the world's list of colliders to sync, at this index.
  size_t queueIndex = 0;
  uint64_t poseKey = 0;    // transform chain pointers and versions at the last sync
  uint64_t parentKey = 0;  // transform chain pointers only
  int layer = 0;
  bool queued = false;
  bool trigger = false;
  bool isStatic = true;
  bool inWorld = false;
  ColliderGeometry geometry;
  ColliderLocalShape local;  // the collider's, as at its last change
  const Component* body = nullptr;

 protected:
  ColliderProxy() = default;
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
  Vector3 normal;
  Vector3 point;  // world space
};

class BulletWorld {
 public:
  explicit BulletWorld(const PhysicsLayers& layers);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  static std::unique_ptr<ColliderProxy> MakeProxy();
  // Builds the proxy's shape and places it from its geometry.
  static void BuildShape(ColliderProxy& p);
  static void Place(ColliderProxy& p);
  // Places the proxy upright with its centre at `center`, leaving the geometry as it is.
  static void PlaceAt(ColliderProxy& p, Vector3 center);
  void Add(ColliderProxy& p);
  void Remove(ColliderProxy& p);
  // After Place: the broadphase learns the new bounds.
  void UpdateBounds(ColliderProxy& p);
  // Ask for the memory a sync of the proxy will touch, in three steps some syncs apart, each
  // reading only what the step before asked for: the proxy and its collision object; the transform,
  // the broadphase handle and the shape; the handle's tree leaf.
  static void PrefetchProxy(const ColliderProxy& p);
  static void PrefetchPointees(const ColliderProxy& p);
  static void PrefetchLeaf(const ColliderProxy& p);
  // After a change of layer, trigger flag or body: pairs are formed again under the new filter.
  void RefreshFilter(ColliderProxy& p);
  // After BuildShape on a proxy already in the world.
  void ShapeReplaced(ColliderProxy& p);

  // Closest hit of a segment; colliders containing the start are skipped. The normal is as the
  // shape gives it (not of unit length).
  bool Raycast(Vector3 from, Vector3 to, const QueryFilter& filter, BackendHit& hit) const;
  // Every accepted collider touching the sphere, each once, in any order, appended to `out`.
  void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter, std::vector<ColliderProxy*>& out,
                     bool stopAtFirst);
  // Whether OverlapSphere would find anything, told from the shapes alone where they settle it:
  // `touches` is set and true returned when an accepted box, sphere or capsule lies clearly inside
  // the sphere, or every one clearly outside. False (undecided) when one lies within a hair of
  // touching, or has another shape; then only OverlapSphere tells.
  bool SphereTouchesClearly(Vector3 center, float radius, const QueryFilter& filter, bool& touches) const;
  // Closest hit of the convex proxy's shape swept upright between two centres; hits whose normal
  // does not oppose the motion (already touching and moving away or along) are skipped. The
  // normal is of unit length.
  bool Sweep(const ColliderProxy& shapeOf, Vector3 from, Vector3 to, const QueryFilter& filter, BackendHit& hit) const;
  // Every accepted collider the convex proxy's shape passes on its way from `delta` behind where it
  // is now to where it is (for fast bodies crossing thin volumes), appended to `out` once each.
  void SweepAllTo(const ColliderProxy& p, Vector3 delta, const QueryFilter& filter,
                  std::vector<ColliderProxy*>& out) const;
  // Deepest penetration of `self` (in the world) into an accepted collider: the push that frees it.
  bool DeepestPenetration(ColliderProxy& self, const QueryFilter& filter, Vector3& push);

  // Every reportable pair (see ReportablePair) whose broadphase boxes overlap, once each, in any
  // order; each pair's older broadphase handle first.
  void CandidatePairs(std::vector<std::pair<ColliderProxy*, ColliderProxy*>>& out);
  // Exact test: do the two shapes touch or overlap now?
  bool Touching(ColliderProxy& a, ColliderProxy& b);

  // A pair that may report trigger entries: one trigger, not both static, not one body, layers touch.
  static bool ReportablePair(const ColliderProxy& a, const ColliderProxy& b, const PhysicsLayers& layers);
  // `v` scaled to unit length as Bullet does it, so that results match its own arithmetic.
  static Vector3 UnitLength(Vector3 v);

  int ObjectCount() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
};

}  // namespace engine
