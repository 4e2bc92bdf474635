#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/query_triggers.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Application;
class BulletWorld;
class CharacterMover;
class Collider;
struct ColliderProxy;
class Component;
class GameObject;
class RigidBody;

// The collision world of the running application: the registered colliders and bodies, the layer
// table, queries, body motion and trigger reports.
//
// Each physics step moves the non-kinematic rigid bodies by their velocity, brings every changed
// transform into the world, and then compares the sorted set of touching trigger pairs with the
// previous step's. Only when the new set stands are the changes reported, to every component of
// both objects: first every pair that ended (also because a collider was switched off or its
// object deactivated) with an exit, then every pair that began with an entry, each list in the
// order of the colliders' creation serials. An entry whose collider an earlier report switched off
// is dropped (no exit follows). A destroyed collider's open pairs report their exit to the other
// side at once.
//
// Queries and moves see every collider where its object is now: the world watches the transforms
// of its colliders, queues the colliders below a transform that changed, and brings the queued ones
// in first, in creation order. SetAutoSyncTransforms(false) limits that to the colliders moved by
// a body; static colliders moved by hand are then seen from the next frame or physics step, or
// after SyncTransforms().
//
// The world is rebuilt at each scene load, with the survivors re-added in creation order, so that
// a run is repeatable whatever came before.
class PhysicsWorld : public System, private TransformWatcher {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Application& app);
  ~PhysicsWorld() override;

  const PhysicsLayers& Layers() const { return _layers; }
  void SetLayers(const PhysicsLayers& layers);
  // Project-wide default of QueryTriggers::UseGlobal: false, queries skip trigger volumes.
  bool QueriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

  // The nearest collider on `layerMask` the ray meets within `maxDistance` (world units).
  // A collider containing the origin is not hit.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
               uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITE_DISTANCE,
               uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
               uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }
  // Every collider on `layerMask` touching or inside the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = ALL_LAYERS,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
  // As above into `results` (cleared first); returns the count.
  size_t OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask = ALL_LAYERS,
                       QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Whether any collider on `layerMask` touches the sphere.
  bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = ALL_LAYERS,
                   QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Brings every collider whose transform changed into the world now.
  void SyncTransforms();
  // Whether queries first bring in static colliders moved by hand (on by default).
  bool AutoSyncTransforms() const { return _autoSyncTransforms; }
  void SetAutoSyncTransforms(bool sync) { _autoSyncTransforms = sync; }

  // Registered colliders and bodies, in creation order.
  const std::vector<Collider*>& Colliders() const { return _colliders; }
  const std::vector<RigidBody*>& Bodies() const { return _bodies; }
  // Trigger pairs touching at the last physics step, the earlier-created collider first, sorted.
  std::vector<std::pair<Collider*, Collider*>> TriggerPairs() const;
  // Colliders, bodies, movers, pairs and layers as JSON, for diagnosing content.
  std::string DebugJson() const;

  int Order() const override { return SystemOrder::PHYSICS; }
  void FrameStart() override;
  void PhysicsStep(float fixedDeltaTime) override;
  void SceneBuilt(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

  // For the physics components.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void ColliderDestroyed(Collider& collider);
  // A collider's size, centre or trigger flag changed.
  void ColliderChanged(Collider& collider);
  void RegisterBody(RigidBody& body);
  void UnregisterBody(RigidBody& body);
  // A body (rigid body or character mover) on `object` appeared or went: colliders below it re-attach.
  void BodiesChanged(GameObject& object);
  // Brings one collider into the world now (after a teleport).
  void SyncCollider(Collider& collider);
  // Brings changed colliders into the world before a query or a move (see AutoSyncTransforms).
  void SyncForQuery();
  BulletWorld& Backend() { return *_bullet; }

 private:
  struct TriggerPair {
    uint64_t a = 0, b = 0;  // creation serials, a < b
    Handle<Collider> colliderA, colliderB;
    bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
  };

  void TransformChanged(Transform& changed) override;
  void Queue(Transform& transform);
  void Dequeue(ColliderProxy& proxy);
  void Sync(ColliderProxy& proxy);
  void SyncQueued();
  void SyncMoving();
  void ResolveBody(Collider& collider);
  void RebuildMovingList();
  bool HitTriggers(QueryTriggers triggers) const;
  // Reports the step's buffered pair changes: every leave, then every entry, each in pair order.
  void DeliverTriggerReports();
  void Deliver(const TriggerPair& pair, bool entered);

  Application& _app;
  PhysicsLayers _layers;
  bool _queriesHitTriggers = false;
  bool _autoSyncTransforms = true;
  std::unique_ptr<BulletWorld> _bullet;
  std::vector<Collider*> _colliders;
  std::vector<Collider*> _moving;
  std::vector<RigidBody*> _bodies;
  std::vector<TriggerPair> _pairs;
  // Colliders whose transform chain or layer may have changed since their last sync.
  struct QueuedSync {
    uint64_t serial;  // the collider's creation serial
    ColliderProxy* proxy;
  };
  std::vector<QueuedSync> _queued;
  // The physics step's scratch lists, kept so a step allocates nothing once they have grown.
  struct StepMoved {
    const Component* body;
    Vector3 delta;
  };
  std::vector<StepMoved> _stepMoved;
  std::vector<std::pair<ColliderProxy*, ColliderProxy*>> _stepCandidates, _stepTouching;
  std::vector<ColliderProxy*> _stepSwept;
  std::vector<Collider*> _bodyScratch;
  std::vector<ColliderProxy*> _queryFound;  // a query's results, kept so queries allocate nothing
  std::vector<TriggerPair> _stepCurrent, _stepKept;
  // The step's trigger reports, buffered until its pairs are settled.
  std::vector<TriggerPair> _stepLeft, _stepEntered;
  bool _movingDirty = false;
  bool _unloading = false;
};

}  // namespace engine
