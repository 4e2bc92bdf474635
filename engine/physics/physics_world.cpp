/*
 * Mirrors the registered colliders in a backend world, moves the bodies, answers queries and
 * reports trigger changes. Register gives each collider a proxy holding its shape, layer, body and
 * hash keys of its transform chain. A changed transform queues the proxies on and below it, and
 * Sync later compares those keys to update only what differs. Queries sync first, then ask the
 * backend. PhysicsStep moves bodies, syncs, collects touching pairs and hands the differences from
 * the last step to DeliverTriggerReports, whose handlers may destroy or switch off colliders while
 * it runs.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/physics/backend/bullet_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {

// Rays "without limit" stop here: far beyond any level, short enough for float bounds.
constexpr float MAX_RAY_LENGTH = 100000.0f;
// Fewer queued colliders than this stay in the caches from frame to frame: no prefetching.
constexpr size_t SYNC_PREFETCH_FROM = 64;
// How many syncs ahead a collider's memory is first asked for.
constexpr size_t SYNC_PREFETCH_AHEAD = 8;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// Keys of a transform chain: the parents alone, and the parents with their pose versions.
void ChainKeys(const Transform& transform, uint64_t& parentKey, uint64_t& poseKey) {
  // The walk starts at the transform itself, so a leaf under an arm under a root mixes three
  // addresses. Moving the arm changes its version and with it poseKey alone; putting the leaf
  // under another parent changes both keys.
  parentKey = 1469598103934665603ull;
  poseKey = parentKey;
  for (const Transform* t = &transform; t; t = t->Parent()) {
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
    parentKey = Mix(parentKey, address);
    poseKey = Mix(Mix(poseKey, address), t->Version());
  }
}

bool SameSize(const ColliderGeometry& a, const ColliderGeometry& b) {
  // Centre and rotation are left out, as a move alone needs no new shape; callers rebuild the
  // shape only when this returns false.
  return a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height;
}

template <class T>
void InsertBySerial(std::vector<T*>& list, T* item) {
  // The binary search works only while the list stays sorted by creation serial. A collider
  // switched off and on again returns to its old place: serial 5 goes between 3 and 9, not to the
  // end. An item already present is not added twice.
  auto at = std::lower_bound(list.begin(), list.end(), item,
                             [](const T* x, const T* y) { return x->CreationSerial() < y->CreationSerial(); });
  if (at == list.end() || *at != item) list.insert(at, item);
}

// For a list kept by InsertBySerial.
template <class T>
void EraseBySerial(std::vector<T*>& list, T* item) {
  auto at = std::lower_bound(list.begin(), list.end(), item,
                             [](const T* x, const T* y) { return x->CreationSerial() < y->CreationSerial(); });
  if (at != list.end() && *at == item) list.erase(at);
}

nlohmann::json ToJson(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

const char* ShapeName(ColliderShape s) {
  switch (s) {
    case ColliderShape::Box: return "box";
    case ColliderShape::Sphere: return "sphere";
    case ColliderShape::Capsule: return "capsule";
  }
  return "?";
}

std::string PathOf(const GameObject& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) path = t->Object().Name() + "/" + path;
  return path;
}

}  // namespace

// _layers is declared before _bullet, so the table is already built when the backend receives it;
// keep that order of members.
PhysicsWorld::PhysicsWorld(Application& app) : _app(app), _bullet(std::make_unique<BulletWorld>(_layers)) {
  // The step's lists grow to the busiest step seen; room up front keeps the first busy steps of a
  // scene (a crowd meeting a trigger, a volley of bolts) from asking the heap mid-frame.
  constexpr size_t ROOM = 256;
  for (auto* list : {&_pairs, &_stepCurrent, &_stepKept, &_stepLeft, &_stepEntered}) list->reserve(ROOM);
  for (auto* list : {&_moving, &_bodyScratch}) list->reserve(ROOM);
  _queued.reserve(ROOM);
  for (auto* list : {&_stepCandidates, &_stepTouching}) list->reserve(ROOM);
  _stepSwept.reserve(ROOM);
  _queryFound.reserve(ROOM);
  _stepMoved.reserve(ROOM);
  _colliders.reserve(4 * ROOM);
  _bodies.reserve(ROOM);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : _colliders) {
    // Colliders can outlive this world, so each is cut off from it: its transform stops reporting
    // here, and the note, which points at a proxy about to be freed, is cleared.
    c->GetTransform().Unwatch();
    c->GetTransform().SetWatcherNote(nullptr);
    c->_world = nullptr;
    c->_body = nullptr;
  }
  _bullet.reset();
  // Proxies die with their colliders; none may outlive the world they were in.
  for (Collider* c : _colliders) c->_proxy.reset();
}

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
  if (_layers == layers) return;
  _layers = layers;
  // Each collider in _colliders has a proxy: Register stores it before inserting the collider, and
  // Unregister removes the collider before freeing it. The dereference here and in the other loops
  // over the list rests on that.
  for (Collider* c : _colliders) _bullet->RefreshFilter(*c->_proxy);
}

bool PhysicsWorld::HitTriggers(QueryTriggers triggers) const {
  return triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && _queriesHitTriggers);
}

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c._proxy) return;
  std::unique_ptr<ColliderProxy> proxy = BulletWorld::MakeProxy();
  ColliderProxy& p = *proxy;
  p.owner = &c;
  p.transform = &c.GetTransform();
  p.id = c.CreationSerial();
  p.layer = c.Object().Layer();
  p.trigger = c.IsTrigger();
  ChainKeys(c.GetTransform(), p.parentKey, p.poseKey);
  c._body = c.FindBody();
  p.body = c._body;
  p.isStatic = c._body == nullptr;
  p.local = c.LocalShape();
  p.geometry = Collider::PlaceShape(p.local, *p.transform);
  BulletWorld::BuildShape(p);
  BulletWorld::Place(p);
  c._proxy = std::move(proxy);
  InsertBySerial(_colliders, &c);
  if (!p.isStatic) _movingDirty = true;
  _bullet->Add(p);
  Transform& t = c.GetTransform();
  t.Watch(*this);
  // Several colliders can share one transform. Its note holds the head of a list of their proxies,
  // linked through nextOnTransform, and the new proxy goes in front.
  p.nextOnTransform = static_cast<ColliderProxy*>(t.WatcherNote());
  t.SetWatcherNote(&p);
  // Transforms above it may have been reported already: they must be again.
  NewRound();
}

void PhysicsWorld::Unregister(Collider& c) {
  // _pairs is left alone here: a collider that is only switched off keeps its open pairs until the
  // next step, which no longer finds them touching and reports the exits.
  if (!c._proxy) return;
  Transform& t = c.GetTransform();
  t.Unwatch();
  ColliderProxy* self = c._proxy.get();
  // Unlinks the proxy from its transform's list, either as the head or by finding the proxy that
  // points at it. Other colliders on the transform stay reachable, which Queue depends on.
  if (t.WatcherNote() == self) {
    t.SetWatcherNote(self->nextOnTransform);
  } else {
    for (auto* q = static_cast<ColliderProxy*>(t.WatcherNote()); q; q = q->nextOnTransform)
      if (q->nextOnTransform == self) {
        q->nextOnTransform = self->nextOnTransform;
        break;
      }
  }
  self->nextOnTransform = nullptr;
  // The queue holds raw proxy pointers, so the entry has to go before the proxy is freed below.
  Dequeue(*self);
  _bullet->Remove(*c._proxy);
  EraseBySerial(_colliders, &c);
  // isStatic must be read before the proxy is freed. Without the rebuild, _moving would still hold
  // this collider, whose null proxy SyncMoving would dereference.
  if (!c._proxy->isStatic) _movingDirty = true;
  c._proxy.reset();
  c._body = nullptr;
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
  Unregister(c);
  const uint64_t id = c.CreationSerial();
  std::vector<TriggerPair> open;
  // Pairs are taken out of _pairs before any handler runs. A handler that destroys another
  // collider re-enters this method, and by then no pair of c is left to be reported again.
  std::erase_if(_pairs, [&](const TriggerPair& p) {
    if (p.a != id && p.b != id) return false;
    open.push_back(p);
    return true;
  });
  for (const TriggerPair& p : open) {
    Collider* other = (p.a == id ? p.colliderB : p.colliderA).Get();
    if (!other || other->IsDestroyed()) continue;
    // While a scene is torn down only the survivors hear about it.
    if (_unloading && &other->Object().GetScene() != &_app.PersistentScene()) continue;
    other->Object().SendTriggerLeft(c);
  }
}

void PhysicsWorld::ColliderChanged(Collider& c) {
  if (!c._proxy) return;
  ColliderProxy& p = *c._proxy;
  if (p.trigger != c.IsTrigger()) {
    p.trigger = c.IsTrigger();
    _bullet->RefreshFilter(p);
  }
  // Sync places the shape from this copy without reading the collider, so a size change that
  // skipped this method would go unseen.
  p.local = c.LocalShape();
  ColliderGeometry g = Collider::PlaceShape(p.local, *p.transform);
  ChainKeys(c.GetTransform(), p.parentKey, p.poseKey);
  const bool resized = !SameSize(g, p.geometry);
  p.geometry = g;
  if (resized) BulletWorld::BuildShape(p);
  BulletWorld::Place(p);
  if (resized) _bullet->ShapeReplaced(p);
  else _bullet->UpdateBounds(p);
}

void PhysicsWorld::RegisterBody(RigidBody& body) {
  InsertBySerial(_bodies, &body);
  BodiesChanged(body.Object());
}

void PhysicsWorld::UnregisterBody(RigidBody& body) {
  EraseBySerial(_bodies, &body);
  BodiesChanged(body.Object());
}

void PhysicsWorld::BodiesChanged(GameObject& object) {
  _bodyScratch.clear();
  object.GetComponentsInChildren<Collider>(_bodyScratch, true);
  for (Collider* c : _bodyScratch)
    if (c->_proxy) ResolveBody(*c);
}

void PhysicsWorld::ResolveBody(Collider& c) {
  Component* body = c.FindBody();
  // Callers guarantee a proxy: BodiesChanged tests for it and Sync starts from one. An unchanged
  // body ends here, sparing the filter refresh and the rebuild of _moving.
  if (body == c._body) return;
  c._body = body;
  ColliderProxy& p = *c._proxy;
  p.body = body;
  p.isStatic = body == nullptr;
  _movingDirty = true;
  _bullet->RefreshFilter(p);
}

void PhysicsWorld::RebuildMovingList() {
  if (!_movingDirty) return;
  _movingDirty = false;
  _moving.clear();
  for (Collider* c : _colliders)
    if (!c->_proxy->isStatic) _moving.push_back(c);
}

// --- transforms ------------------------------------------------------------------------------

// Reads the proxy and the transform chain only: the collider's shape is copied into the proxy.
void PhysicsWorld::Sync(ColliderProxy& p) {
  uint64_t parentKey, poseKey;
  ChainKeys(*p.transform, parentKey, poseKey);
  if (parentKey != p.parentKey) {
    p.parentKey = parentKey;
    ResolveBody(*p.owner);
  }
  // A layer change leaves the pose key as it was, so it must be handled before the early return
  // below.
  if (const int layer = p.transform->Object().Layer(); layer != p.layer) {
    p.layer = layer;
    _bullet->RefreshFilter(p);
  }
  if (poseKey == p.poseKey) return;
  p.poseKey = poseKey;
  ColliderGeometry g = Collider::PlaceShape(p.local, *p.transform);
  const bool resized = !SameSize(g, p.geometry);
  p.geometry = g;
  if (resized) BulletWorld::BuildShape(p);
  BulletWorld::Place(p);
  if (resized) _bullet->ShapeReplaced(p);
  else _bullet->UpdateBounds(p);
}

void PhysicsWorld::SyncCollider(Collider& c) {
  if (c._proxy) Sync(*c._proxy);
}

void PhysicsWorld::TransformChanged(Transform& changed) { Queue(changed); }

void PhysicsWorld::Queue(Transform& t) {
  // Queues each proxy once. The walk goes on to watched children even when the proxies here were
  // already queued, since those below may not be.
  for (auto* p = static_cast<ColliderProxy*>(t.WatcherNote()); p; p = p->nextOnTransform) {
    if (p->queued) continue;
    p->queued = true;
    p->queueIndex = _queued.size();
    _queued.push_back({p->id, p});
  }
  t.ForEachWatchedChild([this](Transform& child) { Queue(child); });
}

void PhysicsWorld::Dequeue(ColliderProxy& p) {
  if (!p.queued) return;
  p.queued = false;
  // Fills the gap with the last entry instead of shifting the rest: dequeuing index 1 of 4 moves
  // the entry at index 3 there and updates its queueIndex. When p is itself last, it is copied
  // onto itself and popped. Creation order may be lost, which SyncQueued restores by sorting.
  const QueuedSync last = _queued.back();
  _queued[p.queueIndex] = last;
  last.proxy->queueIndex = p.queueIndex;
  _queued.pop_back();
}

void PhysicsWorld::SyncMoving() {
  RebuildMovingList();
  // These colliders stay in the queue. When SyncQueued reaches them later, their keys match unless
  // they moved again, and Sync returns early.
  for (Collider* c : _moving) Sync(*c->_proxy);
}

// The same syncs, in the same order, as checking every collider in creation order would make.
void PhysicsWorld::SyncQueued() {
  // Opens a new round before the queue is worked off, so that transforms already reported will
  // report their next change again.
  NewRound();
  if (!_queued.empty()) {
    // The queue carries the serials, so that ordering it reads nothing else; each collider is
    // then visited once (a sync queues nothing).
    const auto bySerial = [](const QueuedSync& a, const QueuedSync& b) { return a.serial < b.serial; };
    // Movers are mostly queued in creation order already.
    if (!std::is_sorted(_queued.begin(), _queued.end(), bySerial)) std::sort(_queued.begin(), _queued.end(), bySerial);
    // A crowd's colliders are far apart in memory and out of the caches by now: the memory of the
    // syncs a few turns ahead is asked for while this one runs.
    const size_t count = _queued.size();
    const bool prefetch = count >= SYNC_PREFETCH_FROM;
    // Sorting moves entries without updating queueIndex, so Dequeue must not run between the sort
    // and the clear below.
    for (size_t i = 0; i < count; ++i) {
      if (prefetch) {
        // Three stages at shrinking distance: while entry 0 syncs, the proxy of entry 8, the data
        // behind entry 4 and the leaf of entry 2 are asked for. The later stages start from the
        // proxy, which the first stage has had a few turns to fetch.
        if (i + SYNC_PREFETCH_AHEAD < count) BulletWorld::PrefetchProxy(*_queued[i + SYNC_PREFETCH_AHEAD].proxy);
        if (i + SYNC_PREFETCH_AHEAD / 2 < count) {
          const ColliderProxy& next = *_queued[i + SYNC_PREFETCH_AHEAD / 2].proxy;
          BulletWorld::PrefetchPointees(next);
          next.transform->PrefetchPose();
        }
        if (i + SYNC_PREFETCH_AHEAD / 4 < count) BulletWorld::PrefetchLeaf(*_queued[i + SYNC_PREFETCH_AHEAD / 4].proxy);
      }
      ColliderProxy& p = *_queued[i].proxy;
      p.queued = false;
      Sync(p);
    }
    _queued.clear();
  }
}

void PhysicsWorld::SyncTransforms() { SyncQueued(); }

void PhysicsWorld::SyncForQuery() {
  if (_autoSyncTransforms) SyncQueued();
  else SyncMoving();
}

void PhysicsWorld::FrameStart() { SyncQueued(); }

// --- queries ---------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  const float length = direction.Magnitude();
  // Written as negated comparisons so that NaN is rejected too, together with a near-zero
  // direction and a zero or negative distance.
  if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
  const Vector3 dir = direction / length;
  // The default infinite distance becomes MAX_RAY_LENGTH here. Left infinite, it would spoil the
  // end point, since a zero component of dir times infinity gives NaN.
  const float distance = std::min(maxDistance, MAX_RAY_LENGTH);
  SyncForQuery();
  QueryFilter filter;
  filter.layerMask = layerMask;
  filter.hitTriggers = HitTriggers(triggers);
  BackendHit h;
  if (!_bullet->Raycast(origin, origin + dir * distance, filter, h)) return false;
  hit.collider = h.proxy->owner;
  // The fraction is relative to the limited length: 0.25 of a ray limited to 40 gives a distance
  // of 10, whatever the length of direction.
  hit.distance = h.fraction * distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = h.normal.Normalized();
  if (Vector3::Dot(hit.normal, dir) > 0) hit.normal = -hit.normal;
  return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

size_t PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                                   QueryTriggers triggers) {
  // Cleared before the radius check, so a negative or NaN radius leaves an empty list and not old
  // results.
  results.clear();
  if (!(radius >= 0)) return 0;
  SyncForQuery();
  QueryFilter filter;
  filter.layerMask = layerMask;
  filter.hitTriggers = HitTriggers(triggers);
  _queryFound.clear();
  _bullet->OverlapSphere(center, radius, filter, _queryFound, false);
  for (ColliderProxy* p : _queryFound) results.push_back(p->owner);
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->CreationSerial() < b->CreationSerial(); });
  return results.size();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> results;
  OverlapSphere(center, radius, results, layerMask, triggers);
  return results;
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  if (!(radius >= 0)) return false;
  SyncForQuery();
  QueryFilter filter;
  filter.layerMask = layerMask;
  filter.hitTriggers = HitTriggers(triggers);
  // Most checks (a fighter's feet on the floor, or in the air) are settled by the shapes alone.
  if (bool touches = false; _bullet->SphereTouchesClearly(center, radius, filter, touches)) return touches;
  _queryFound.clear();
  _bullet->OverlapSphere(center, radius, filter, _queryFound, true);
  return !_queryFound.empty();
}

// --- the physics step ------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
  // Scratch lists kept between steps.
  auto& moved = _stepMoved;
  auto& candidates = _stepCandidates;
  auto& touching = _stepTouching;
  auto& swept = _stepSwept;
  auto& current = _stepCurrent;
  auto& left = _stepLeft;
  auto& entered = _stepEntered;
  auto& kept = _stepKept;
  moved.clear();
  candidates.clear();
  touching.clear();
  current.clear();
  left.clear();
  entered.clear();
  for (RigidBody* body : _bodies) {
    if (body->IsKinematic()) continue;
    const Vector3 delta = body->Velocity() * dt;
    if (delta.SqrMagnitude() <= 0) continue;
    Transform& t = body->GetTransform();
    t.SetPosition(t.Position() + delta);
    moved.push_back({body, delta});
  }
  // Has to follow the moves and precede the pair search, which would otherwise test colliders at
  // their earlier positions.
  SyncQueued();

  _bullet->CandidatePairs(candidates);
  for (auto& [a, b] : candidates)
    if (BulletWorld::ReportablePair(*a, *b, _layers) && _bullet->Touching(*a, *b)) touching.emplace_back(a, b);
  // A fast body may cross a thin volume between two steps: what it swept through counts as touched.
  // (Any order will do here: the pairs are sorted below.)
  if (!moved.empty()) {
    // SyncQueued may have re-attached colliders to other bodies, which marks the list dirty.
    RebuildMovingList();
    std::sort(moved.begin(), moved.end(), [](const StepMoved& a, const StepMoved& b) { return a.body < b.body; });
    for (Collider* c : _moving) {
      ColliderProxy& p = *c->_proxy;
      // Looks up the motion of this collider's body by address. Bodies that stood still, and
      // bodies that are not in _bodies, such as character movers, are missing from moved and drop
      // out at the next test.
      auto m = std::lower_bound(moved.begin(), moved.end(), p.body,
                                [](const StepMoved& x, const Component* body) { return x.body < body; });
      if (m == moved.end() || m->body != p.body) continue;
      QueryFilter filter;
      filter.hitTriggers = true;
      filter.self = &p;
      swept.clear();
      _bullet->SweepAllTo(p, m->delta, filter, swept);
      for (ColliderProxy* q : swept)
        if (BulletWorld::ReportablePair(p, *q, _layers)) touching.emplace_back(&p, q);
    }
  }

  current.reserve(touching.size());
  for (auto [a, b] : touching) {
    // Puts the earlier-created collider first, so that (7, 3) and (3, 7) become the same pair.
    if (a->id > b->id) std::swap(a, b);
    current.push_back({a->id, b->id, Handle<Collider>(a->owner), Handle<Collider>(b->owner)});
  }
  std::sort(current.begin(), current.end());
  // A pair can be found by contact and again by a sweep, or from both sides by two moving
  // colliders. unique removes only neighbouring duplicates, hence the sort before it; the set
  // operations below need the same order.
  current.erase(std::unique(current.begin(), current.end()), current.end());

  // The step's outcome is settled before anyone hears of it: the pairs that ended and began, each
  // list sorted by the colliders' creation serials, and the pairs still touching.
  std::set_difference(_pairs.begin(), _pairs.end(), current.begin(), current.end(), std::back_inserter(left));
  // If the last step had (1, 2) and (1, 5) and this one has (1, 5) and (3, 4), then (1, 2) has
  // left, (3, 4) has entered and (1, 5) is kept.
  std::set_difference(current.begin(), current.end(), _pairs.begin(), _pairs.end(), std::back_inserter(entered));
  kept.clear();
  std::set_intersection(_pairs.begin(), _pairs.end(), current.begin(), current.end(), std::back_inserter(kept));
  // Only the kept pairs are open at this point; new ones join one by one as they are reported. The
  // swap leaves the old pairs in _stepKept until the next step clears it.
  _pairs.swap(kept);
  DeliverTriggerReports();
}

void PhysicsWorld::DeliverTriggerReports() {
  for (const TriggerPair& p : _stepLeft) Deliver(p, false);
  for (const TriggerPair& p : _stepEntered) {
    Collider* a = p.colliderA.Get();
    Collider* b = p.colliderB.Get();
    // Switched off or destroyed by an earlier report: it never entered, so it will not leave.
    if (!a || !b || !a->IsRegistered() || !b->IsRegistered()) continue;
    // Open from now on, so that a destroy during the report below tells the other side.
    _pairs.insert(std::lower_bound(_pairs.begin(), _pairs.end(), p), p);
    Deliver(p, true);
  }
}

void PhysicsWorld::Deliver(const TriggerPair& pair, bool entered) {
  Collider* a = pair.colliderA.Get();
  Collider* b = pair.colliderB.Get();
  if (!a || !b) return;
  // Side a has the lower serial, so the object of the earlier-created collider hears first.
  if (entered) a->Object().SendTriggerEntered(*b);
  else a->Object().SendTriggerLeft(*b);
  // The first side's handlers may have destroyed either collider.
  a = pair.colliderA.Get();
  b = pair.colliderB.Get();
  if (!a || !b) return;
  if (entered) b->Object().SendTriggerEntered(*a);
  else b->Object().SendTriggerLeft(*a);
}

std::vector<std::pair<Collider*, Collider*>> PhysicsWorld::TriggerPairs() const {
  std::vector<std::pair<Collider*, Collider*>> out;
  for (const TriggerPair& p : _pairs)
    if (p.colliderA && p.colliderB) out.emplace_back(p.colliderA.Get(), p.colliderB.Get());
  return out;
}

// --- scenes ----------------------------------------------------------------------------------

void PhysicsWorld::SceneUnloading(Scene&) { _unloading = true; }

void PhysicsWorld::SceneBuilt(Scene&) {
  _unloading = false;
  // A fresh world with the survivors in creation order: the same load gives the same world.
  _bullet.reset();
  _bullet = std::make_unique<BulletWorld>(_layers);
  // The proxies are kept and only added again; _colliders is already sorted by serial, which fixes
  // the order.
  for (Collider* c : _colliders) _bullet->Add(*c->_proxy);
}

// --- debug dump ------------------------------------------------------------------------------

std::string PhysicsWorld::DebugJson() const {
  using nlohmann::json;
  json layers = json::array();
  for (int i = 0; i < LAYER_COUNT; ++i) {
    if (_layers.Name(i).empty()) continue;
    json touches = json::array();
    for (int j = 0; j < LAYER_COUNT; ++j)
      if (!_layers.Name(j).empty() && _layers.Collide(i, j)) touches.push_back(_layers.Name(j));
    layers.push_back({{"index", i}, {"name", _layers.Name(i)}, {"touches", touches}});
  }
  json colliders = json::array();
  for (const Collider* c : _colliders) {
    // Nothing is synced here: shape, layer and placement are as of the collider's last sync, while
    // names, body positions and mover state are read live.
    const ColliderProxy& p = *c->_proxy;
    const ColliderGeometry& g = p.geometry;
    json entry{{"id", p.id},
               {"object", PathOf(c->Object())},
               {"shape", ShapeName(g.shape)},
               {"layer", p.layer},
               {"layer_name", _layers.Name(p.layer)},
               {"trigger", p.trigger},
               {"static", p.isStatic},
               {"walkable", c->IsWalkable()},
               {"center", ToJson(g.center)},
               {"rotation", ToJson(g.rotation.EulerAngles())}};
    // A box is written with its full edge lengths, so half extents of 0.5 appear as 1.
    if (g.shape == ColliderShape::Box) entry["size"] = ToJson(g.halfExtents * 2.0f);
    else entry["radius"] = g.radius;
    if (g.shape == ColliderShape::Capsule) entry["height"] = g.height;
    if (p.body) entry["body"] = PathOf(p.body->Object());
    if (auto* mover = dynamic_cast<const CharacterMover*>(c)) {
      const CollisionFlags f = mover->Flags();
      entry["mover"] = {{"grounded", mover->IsGrounded()},
                        {"sides", f.sides},
                        {"above", f.above},
                        {"velocity", ToJson(mover->Velocity())},
                        {"step_offset", mover->StepOffset()},
                        {"slope_limit", mover->SlopeLimit()}};
    }
    colliders.push_back(std::move(entry));
  }
  json bodies = json::array();
  for (const RigidBody* b : _bodies)
    bodies.push_back({{"object", PathOf(b->Object())},
                      {"position", ToJson(b->GetTransform().Position())},
                      {"velocity", ToJson(b->Velocity())},
                      {"kinematic", b->IsKinematic()}});
  json pairs = json::array();
  for (const TriggerPair& p : _pairs) {
    // A collider in a pair may be gone; its serial is still written, with an empty object name.
    const Collider* a = p.colliderA.Get();
    const Collider* b = p.colliderB.Get();
    pairs.push_back({{"a", p.a},
                     {"a_object", a ? PathOf(a->Object()) : ""},
                     {"b", p.b},
                     {"b_object", b ? PathOf(b->Object()) : ""}});
  }
  json out{{"queries_hit_triggers", _queriesHitTriggers},
           {"backend_objects", _bullet->ObjectCount()},
           {"layers", layers},
           {"colliders", colliders},
           {"bodies", bodies},
           {"trigger_pairs", pairs}};
  return out.dump(1);
}

}  // namespace engine
