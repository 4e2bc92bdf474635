#include "engine/physics/backend/bullet_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "engine/core/block_pool.h"
#include "engine/core/prefetch.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// The Bullet side of a proxy; colliders come and go with pooled objects.
struct BulletProxy : ColliderProxy, PoolAllocated {
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  // In the world's list of its layer and kind (BulletWorld::Parts::listed), at this index.
  int list = -1;
  size_t listIndex = 0;
  // In the world's list of moving solid colliders of its layer (Parts::movingSolid), at this index.
  int movingList = -1;
  size_t movingIndex = 0;
};

BulletProxy& Of(ColliderProxy& p) { return static_cast<BulletProxy&>(p); }
const BulletProxy& Of(const ColliderProxy& p) { return static_cast<const BulletProxy&>(p); }

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

ColliderProxy* ProxyOf(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }

ColliderProxy* ProxyOf(const btBroadphaseProxy* p) {
  return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Bullet's memory (broadphase tree nodes, proxies, shapes, pair arrays) comes from the block
// pool: colliders register and leave all through a run, and their memory is taken again rather
// than asked of the heap. Bullet frees without a size, so each block keeps its own in front.
constexpr std::size_t SIZE_HEADER = 16;  // keeps the block 16-byte aligned

void* BulletAllocate(std::size_t bytes) {
  auto* block = static_cast<unsigned char*>(block_pool::Allocate(bytes + SIZE_HEADER));
  *reinterpret_cast<std::size_t*>(block) = bytes + SIZE_HEADER;
  return block + SIZE_HEADER;
}

void BulletFree(void* memory) {
  if (!memory) return;
  auto* block = static_cast<unsigned char*>(memory) - SIZE_HEADER;
  block_pool::Release(block, *reinterpret_cast<std::size_t*>(block));
}

// Set before main, ahead of anything Bullet allocates: a block must go back where it came from.
[[maybe_unused]] const bool BULLET_ALLOCATOR_SET = [] {
  btAlignedAllocSetCustom(BulletAllocate, BulletFree);
  return true;
}();

// Box shapes keep their margin inside the half extents; a thin box needs a thinner margin.
constexpr float BOX_MARGIN = 0.04f;
// How far ahead of a moving collider its broadphase leaf reaches, in its own half-sizes.
constexpr float MOVER_LEAF_PREDICTION = 1.0f;
constexpr float MIN_SIZE = 1e-4f;

}  // namespace

ColliderProxy::~ColliderProxy() = default;

namespace {

// Each collider's broadphase handle carries what the filters look at first, so that most pairs and
// query candidates are turned away by the handle alone, without reading the collider: its group is
// the layer's bit, its mask these flags. Nothing else reads them: every callback here filters by
// itself, and the broadphase keeps no pairs.
constexpr int HANDLE_TRIGGER = 1;
constexpr int HANDLE_STATIC = 2;

int HandleGroup(const ColliderProxy& p) { return static_cast<int>(LayerBit(p.layer)); }
int HandleFlags(const ColliderProxy& p) { return (p.trigger ? HANDLE_TRIGGER : 0) | (p.isStatic ? HANDLE_STATIC : 0); }

// The part of QueryFilter::Accepts a handle answers: false only where Accepts is false.
struct HandleTest {
  explicit HandleTest(const QueryFilter& f)
      : layerMask(f.layerMask),
        hitTriggers(f.hitTriggers),
        touchMask(f.touchingLayer >= 0 && f.layers ? f.layers->CollisionMask(f.touchingLayer) : ALL_LAYERS) {}
  bool Passes(const btBroadphaseProxy* h) const {
    const auto layerBit = static_cast<uint32_t>(h->m_collisionFilterGroup);
    if ((layerMask & touchMask & layerBit) == 0) return false;
    return hitTriggers || (h->m_collisionFilterMask & HANDLE_TRIGGER) == 0;
  }
  uint32_t layerMask;
  bool hitTriggers;
  uint32_t touchMask;
};

}  // namespace

bool QueryFilter::Accepts(const ColliderProxy& p) const {
  if (&p == self) return false;
  if ((layerMask & LayerBit(p.layer)) == 0) return false;
  if (p.trigger && !hitTriggers) return false;
  if (touchingLayer >= 0 && layers && !layers->Collide(touchingLayer, p.layer)) return false;
  if (ignoreTree && p.transform->IsChildOf(*ignoreTree)) return false;
  return true;
}

struct BulletWorld::Parts {
  explicit Parts(const PhysicsLayers& layers) : layers(layers) {}
  const PhysicsLayers& layers;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  // Only pairs with a trigger can report, and CandidatePairs finds those from the triggers: the
  // broadphase keeps no pairs of its own.
  btNullPairCache noPairs;
  btDbvtBroadphase broadphase{&noPairs};
  std::unique_ptr<btCollisionWorld> world;
  // A tree walk's pending nodes, kept so that walks allocate nothing once it has grown.
  PoolVector<const btDbvtNode*> walk;
  // The colliders in the world by layer, solid ones then triggers (a layer outside the table is
  // in no list: no query accepts it). A query of a few sparse layers looks at these instead of
  // walking the trees, which hold every crowd's colliders too.
  std::array<PoolVector<BulletProxy*>, 2 * static_cast<size_t>(LAYER_COUNT)> listed;

  static int ListOf(const ColliderProxy& p) {
    if (LayerBit(p.layer) == 0) return -1;
    return 2 * p.layer + (p.trigger ? 1 : 0);
  }
  void List(BulletProxy& p) {
    p.list = ListOf(p);
    if (p.list < 0) return;
    auto& list = listed[static_cast<size_t>(p.list)];
    p.listIndex = list.size();
    list.push_back(&p);
    ListMoving(p);
  }
  void Unlist(BulletProxy& p) {
    UnlistMoving(p);
    if (p.list < 0) return;
    SwapOut<&BulletProxy::listIndex>(listed[static_cast<size_t>(p.list)], p);
    p.list = -1;
  }
  // The moving solid colliders by layer: the other side of a static trigger's pairs.
  std::array<PoolVector<BulletProxy*>, static_cast<size_t>(LAYER_COUNT)> movingSolid;
  void ListMoving(BulletProxy& p) {
    if (p.list < 0 || p.trigger || p.isStatic) return;
    p.movingList = p.layer;
    auto& list = movingSolid[static_cast<size_t>(p.layer)];
    p.movingIndex = list.size();
    list.push_back(&p);
  }
  void UnlistMoving(BulletProxy& p) {
    if (p.movingList < 0) return;
    SwapOut<&BulletProxy::movingIndex>(movingSolid[static_cast<size_t>(p.movingList)], p);
    p.movingList = -1;
  }
  // Takes a proxy out of a list kept by index, the last entry moving into its place.
  template <size_t BulletProxy::*Index>
  static void SwapOut(PoolVector<BulletProxy*>& list, BulletProxy& p) {
    BulletProxy* last = list.back();
    list[p.*Index] = last;
    last->*Index = p.*Index;
    list.pop_back();
  }
};

BulletWorld::BulletWorld(const PhysicsLayers& layers) : _parts(std::make_unique<Parts>(layers)) {
  Parts& p = *_parts;
  p.walk.reserve(128);
  // Colliders move many times between two steps (every mover and query syncs them): the broadphase
  // looks for no pairs as they move (CandidatePairs looks, once a step).
  p.broadphase.m_deferedcollide = true;
  // A mover's tree leaf reaches ahead along its motion, so that it leaves its leaf every few
  // frames instead of every frame (each leaving is a removal and an insertion in the tree).
  p.broadphase.setVelocityPrediction(MOVER_LEAF_PREDICTION);
  p.world = std::make_unique<btCollisionWorld>(&p.dispatcher, &p.broadphase, &p.configuration);
  // Bounds are refreshed one collider at a time as transforms change.
  p.world->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  // Colliders still registered keep their proxies; they only leave this world.
  btCollisionWorld& world = *_parts->world;
  while (world.getNumCollisionObjects() > 0) {
    btCollisionObject* o = world.getCollisionObjectArray()[world.getNumCollisionObjects() - 1];
    ProxyOf(o)->inWorld = false;
    static_cast<BulletProxy*>(ProxyOf(o))->list = -1;
    static_cast<BulletProxy*>(ProxyOf(o))->movingList = -1;
    world.removeCollisionObject(o);
  }
  _parts->world.reset();
}

std::unique_ptr<ColliderProxy> BulletWorld::MakeProxy() { return std::make_unique<BulletProxy>(); }

bool BulletWorld::ReportablePair(const ColliderProxy& a, const ColliderProxy& b, const PhysicsLayers& layers) {
  if (&a == &b) return false;
  if (!a.trigger && !b.trigger) return false;
  if (a.isStatic && b.isStatic) return false;
  if (a.body && a.body == b.body) return false;
  return layers.Collide(a.layer, b.layer);
}

Vector3 BulletWorld::UnitLength(Vector3 v) { return FromBullet(ToBullet(v).normalized()); }

void BulletWorld::BuildShape(ColliderProxy& proxy) {
  BulletProxy& p = Of(proxy);
  const ColliderGeometry& g = p.geometry;
  switch (g.shape) {
    case ColliderShape::Box: {
      btVector3 half(std::max(g.halfExtents.x, MIN_SIZE), std::max(g.halfExtents.y, MIN_SIZE),
                     std::max(g.halfExtents.z, MIN_SIZE));
      auto box = std::make_unique<btBoxShape>(half);
      const float minHalf = std::min({half.x(), half.y(), half.z()});
      box->setMargin(std::min(BOX_MARGIN, minHalf * 0.5f));
      p.shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: p.shape = std::make_unique<btSphereShape>(std::max(g.radius, MIN_SIZE)); break;
    case ColliderShape::Capsule: {
      float r = std::max(g.radius, MIN_SIZE);
      // Bullet's capsule height is the straight part only.
      p.shape = std::make_unique<btCapsuleShape>(r, std::max(g.height - 2.0f * r, 0.0f));
      break;
    }
  }
  p.object.setCollisionShape(p.shape.get());
}

void BulletWorld::Place(ColliderProxy& proxy) {
  // Written in place: setWorldTransform would also bump a revision count nothing here reads, on a
  // cache line of its own.
  btTransform& t = Of(proxy).object.getWorldTransform();
  t.setOrigin(ToBullet(proxy.geometry.center));
  t.setRotation(ToBullet(proxy.geometry.rotation));
}

void BulletWorld::PlaceAt(ColliderProxy& proxy, Vector3 center) {
  Of(proxy).object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
}

void BulletWorld::Add(ColliderProxy& proxy) {
  BulletProxy& p = Of(proxy);
  p.object.setUserPointer(&proxy);
  p.object.setCollisionFlags(p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  p.object.setActivationState(DISABLE_DEACTIVATION);
  _parts->world->addCollisionObject(&p.object, HandleGroup(p), HandleFlags(p));
  p.inWorld = true;
  _parts->List(p);
}

void BulletWorld::Remove(ColliderProxy& p) {
  if (!p.inWorld) return;
  _parts->Unlist(Of(p));
  _parts->world->removeCollisionObject(&Of(p).object);
  p.inWorld = false;
}

void BulletWorld::UpdateBounds(ColliderProxy& p) {
  if (!p.inWorld) return;
  // btCollisionWorld::updateSingleAabb for a plain collision object (its swept part is for rigid
  // bodies only), without reading the fields it asks about that part.
  btCollisionObject& o = Of(p).object;
  btVector3 aabbMin, aabbMax;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), aabbMin, aabbMax);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  aabbMin -= threshold;
  aabbMax += threshold;
  if (o.isStaticObject() || (aabbMax - aabbMin).length2() < btScalar(1e12))
    _parts->broadphase.btDbvtBroadphase::setAabb(o.getBroadphaseHandle(), aabbMin, aabbMax, &_parts->dispatcher);
  else _parts->world->updateSingleAabb(&o);  // a huge moving box: Bullet sets it aside itself
}

namespace {

// Where in a collision object Bullet keeps the broadphase handle, shape and flags that a bounds
// update reads (after the pose and its interpolation copy). A wrong guess costs a useless prefetch.
constexpr std::size_t OBJECT_HANDLES_AT = 192;
constexpr std::size_t OBJECT_HANDLES_BYTES = 40;

}  // namespace

void BulletWorld::PrefetchProxy(const ColliderProxy& proxy) {
  const BulletProxy& p = Of(proxy);
  PrefetchBytes(&p,
                static_cast<std::size_t>(reinterpret_cast<const char*>(&p.object) - reinterpret_cast<const char*>(&p)));
  PrefetchBytes(&p.object.getWorldTransform(), sizeof(btTransform));
  PrefetchBytes(reinterpret_cast<const char*>(&p.object) + OBJECT_HANDLES_AT, OBJECT_HANDLES_BYTES);
}

void BulletWorld::PrefetchPointees(const ColliderProxy& proxy) {
  const BulletProxy& p = Of(proxy);
  PrefetchBytes(p.object.getBroadphaseHandle(), sizeof(btDbvtProxy));
  PrefetchBytes(p.object.getCollisionShape(), sizeof(btBoxShape));
}

void BulletWorld::PrefetchLeaf(const ColliderProxy& proxy) {
  if (const auto* handle = static_cast<const btDbvtProxy*>(Of(proxy).object.getBroadphaseHandle()))
    __builtin_prefetch(handle->leaf);
}

void BulletWorld::RefreshFilter(ColliderProxy& p) {
  btCollisionObject& object = Of(p).object;
  object.setCollisionFlags(p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  if (!p.inWorld) return;
  if (Parts::ListOf(p) != Of(p).list) {
    _parts->Unlist(Of(p));
    _parts->List(Of(p));
  } else {
    // It may have become moving or static.
    _parts->UnlistMoving(Of(p));
    _parts->ListMoving(Of(p));
  }
  // The new handle takes the old one's group and mask.
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  handle->m_collisionFilterGroup = HandleGroup(p);
  handle->m_collisionFilterMask = HandleFlags(p);
  _parts->world->refreshBroadphaseProxy(&object);
}

void BulletWorld::ShapeReplaced(ColliderProxy& p) {
  if (!p.inWorld) return;
  // No pair keeps an algorithm made for the old shape: the broadphase keeps no pairs.
  _parts->world->updateSingleAabb(&Of(p).object);
}

bool BulletWorld::Raycast(Vector3 fromPoint, Vector3 toPoint, const QueryFilter& filter, BackendHit& hit) const {
  struct Callback : btCollisionWorld::RayResultCallback {
    Callback(const QueryFilter& f, Vector3 start) : filter(f), handles(f), start(start) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return handles.Passes(proxy) && filter.Accepts(*ProxyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      ColliderProxy* p = ProxyOf(r.m_collisionObject);
      // A ray starting inside a collider does not hit it.
      if (GeometryContainsPoint(p->geometry, start)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      proxy = p;
      fraction = r.m_hitFraction;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
    const QueryFilter& filter;
    HandleTest handles;
    Vector3 start;
    ColliderProxy* proxy = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
  };
  const btVector3 from = ToBullet(fromPoint), to = ToBullet(toPoint);
  Callback cb(filter, fromPoint);
  _parts->world->rayTest(from, to, cb);
  if (!cb.proxy) return false;
  hit.proxy = cb.proxy;
  hit.fraction = cb.fraction;
  hit.normal = FromBullet(cb.normal);
  hit.point = FromBullet(from.lerp(to, cb.fraction));
  return true;
}

void BulletWorld::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                std::vector<ColliderProxy*>& out, bool stopAtFirst) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    Callback(const QueryFilter& f, const btCollisionObject* q, std::vector<ColliderProxy*>& o, bool first)
        : filter(f), handles(f), query(q), out(o), stopAtFirst(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (stopAtFirst && found) return false;
      return handles.Passes(proxy) && filter.Accepts(*ProxyOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() > 0) return 0;
      const btCollisionObject* other =
          w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderProxy* p = ProxyOf(other);
      if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), p) == out.end()) out.push_back(p);
      found = true;
      return 0;
    }
    const QueryFilter& filter;
    HandleTest handles;
    const btCollisionObject* query;
    std::vector<ColliderProxy*>& out;
    size_t start = out.size();
    bool stopAtFirst;
    bool found = false;
  };
  Callback cb(filter, &query, out, stopAtFirst);
  _parts->world->contactTest(&query, cb);
}

namespace {

// Closer than this to touching (world units), the exact test decides: Bullet's convex tests
// (GJK) agree with the plain geometry far better than this.
constexpr float TOUCH_BAND = 2e-3f;
// A point this close to a shape's core (the shape less its margin) sends Bullet's test down its
// penetration path: left to the exact test too.
constexpr float CORE_CLEARANCE = 1e-2f;
// Up to this many colliders on a sphere check's layers are looked at one by one, not through the trees.
constexpr size_t FEW_LISTED = 32;

// Signed distance from a sphere to a box, sphere or capsule as Bullet shapes them (margins
// included); false for other shapes or a centre on or near the core.
bool SphereDistance(const btCollisionObject& o, const btVector3& center, float radius, float& distance) {
  const btCollisionShape* shape = o.getCollisionShape();
  const btVector3 local = o.getWorldTransform().invXform(center);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      const btVector3 core = box->getHalfExtentsWithoutMargin();
      const btVector3 outside(std::max(std::fabs(local.x()) - core.x(), 0.0f),
                              std::max(std::fabs(local.y()) - core.y(), 0.0f),
                              std::max(std::fabs(local.z()) - core.z(), 0.0f));
      const float toCore = outside.length();
      if (!(toCore >= CORE_CLEARANCE)) return false;
      distance = toCore - box->getMargin() - radius;
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const auto* sphere = static_cast<const btSphereShape*>(shape);
      distance = local.length() - sphere->getRadius() - radius;
      return std::isfinite(distance);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      if (capsule->getUpAxis() != 1) return false;
      const float half = capsule->getHalfHeight();
      const btVector3 axis(0, std::clamp(local.y(), -half, half), 0);
      const float toCore = (local - axis).length();
      if (!(toCore >= CORE_CLEARANCE)) return false;
      distance = toCore - capsule->getRadius() - radius;
      return true;
    }
    default: return false;
  }
}

// Walks the leaves of a broadphase tree whose boxes meet `box`, until `visit` answers true; says
// whether it did. `stack` is scratch kept by the caller.
template <class Visit>
bool AnyOverlappingLeaf(const btDbvt& tree, const btDbvtVolume& box, PoolVector<const btDbvtNode*>& stack,
                        Visit&& visit) {
  if (!tree.m_root) return false;
  stack.clear();
  stack.push_back(tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.back();
    stack.pop_back();
    if (!Intersect(n->volume, box)) continue;
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
      continue;
    }
    if (visit(static_cast<const btDbvtProxy*>(n->data))) return true;
  }
  return false;
}

}  // namespace

bool BulletWorld::SphereTouchesClearly(Vector3 center, float radius, const QueryFilter& filter, bool& touches) const {
  const float r = std::max(radius, 1e-4f);
  const btVector3 c = ToBullet(center);
  if (!std::isfinite(r) || !std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(c.z())) return false;
  const btVector3 extent(r, r, r);
  const btDbvtVolume box = btDbvtVolume::FromMM(c - extent, c + extent);
  const HandleTest handles(filter);
  // The same candidates as OverlapSphere's contact test: the leaves of both broadphase trees whose
  // boxes meet the sphere's. Which order they are looked at in does not matter, and one collider
  // clearly inside settles it whatever the others are: the static tree first, where the ground is.
  bool undecided = false;
  // Settles one candidate; true when it settles the whole check.
  auto test = [&](const btDbvtProxy* handle) {
    if (!handles.Passes(handle)) return false;
    const auto* o = static_cast<const btCollisionObject*>(handle->m_clientObject);
    if (!filter.Accepts(*ProxyOf(o))) return false;
    float d = 0;
    if (!SphereDistance(*o, c, r, d) || std::fabs(d) <= TOUCH_BAND) {
      undecided = true;
      return false;
    }
    if (d < 0) {
      touches = true;
      return true;
    }
    return false;
  };
  // Few colliders on the layers asked for (the ground under a crowd): their leaves directly.
  const uint32_t layers = filter.layerMask & handles.touchMask;
  size_t few = 0;
  for (uint32_t bits = layers; bits != 0 && few <= FEW_LISTED; bits &= bits - 1) {
    const auto layer = static_cast<size_t>(std::countr_zero(bits));
    few += _parts->listed[2 * layer].size() + (filter.hitTriggers ? _parts->listed[2 * layer + 1].size() : 0);
  }
  if (few <= FEW_LISTED) {
    for (uint32_t bits = layers; bits != 0; bits &= bits - 1) {
      const auto layer = static_cast<size_t>(std::countr_zero(bits));
      for (size_t kind = 0; kind < (filter.hitTriggers ? 2u : 1u); ++kind)
        for (BulletProxy* p : _parts->listed[2 * layer + kind]) {
          const auto* handle = static_cast<const btDbvtProxy*>(p->object.getBroadphaseHandle());
          if (Intersect(handle->leaf->volume, box) && test(handle)) return true;
        }
    }
    if (undecided) return false;
    touches = false;
    return true;
  }
  for (const btDbvt* tree : {&_parts->broadphase.m_sets[1], &_parts->broadphase.m_sets[0]})
    if (AnyOverlappingLeaf(*tree, box, _parts->walk, test)) return true;
  if (undecided) return false;
  touches = false;
  return true;
}

bool BulletWorld::Sweep(const ColliderProxy& shapeOf, Vector3 fromCenter, Vector3 toCenter, const QueryFilter& filter,
                        BackendHit& hit) const {
  struct Callback : btCollisionWorld::ConvexResultCallback {
    Callback(const QueryFilter& f, const btVector3& d) : filter(f), handles(f), motion(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return handles.Passes(proxy) && filter.Accepts(*ProxyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Touching a surface while moving along it or away from it is no hit.
      if (n.dot(motion) > -1e-4f) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        proxy = ProxyOf(r.m_hitCollisionObject);
        fraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;
      }
      return m_closestHitFraction;
    }
    const QueryFilter& filter;
    HandleTest handles;
    btVector3 motion;
    ColliderProxy* proxy = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
  };
  const btTransform from(btQuaternion::getIdentity(), ToBullet(fromCenter));
  const btTransform to(btQuaternion::getIdentity(), ToBullet(toCenter));
  btVector3 motion = (to.getOrigin() - from.getOrigin());
  if (motion.length2() < 1e-14f) return false;
  Callback cb(filter, motion.normalized());
  _parts->world->convexSweepTest(static_cast<const btConvexShape*>(Of(shapeOf).shape.get()), from, to, cb);
  if (!cb.proxy) return false;
  hit.proxy = cb.proxy;
  hit.fraction = cb.fraction;
  hit.normal = FromBullet(cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 1, 0));
  hit.point = FromBullet(cb.point);
  return true;
}

void BulletWorld::SweepAllTo(const ColliderProxy& proxy, Vector3 delta, const QueryFilter& filter,
                             std::vector<ColliderProxy*>& out) const {
  struct Callback : btCollisionWorld::ConvexResultCallback {
    Callback(const QueryFilter& f, std::vector<ColliderProxy*>& o) : filter(f), handles(f), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return handles.Passes(proxy) && filter.Accepts(*ProxyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      ColliderProxy* p = ProxyOf(r.m_hitCollisionObject);
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
      return 1;  // keep going: every collider on the way counts
    }
    const QueryFilter& filter;
    HandleTest handles;
    std::vector<ColliderProxy*>& out;
  };
  const BulletProxy& p = Of(proxy);
  const btTransform to = p.object.getWorldTransform();
  btTransform from = to;
  from.setOrigin(to.getOrigin() - ToBullet(delta));
  if ((to.getOrigin() - from.getOrigin()).length2() < 1e-14f) return;
  Callback cb(filter, out);
  _parts->world->convexSweepTest(static_cast<const btConvexShape*>(p.shape.get()), from, to, cb);
}

bool BulletWorld::DeepestPenetration(ColliderProxy& self, const QueryFilter& filter, Vector3& push) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    Callback(const QueryFilter& f, const btCollisionObject* s) : filter(f), handles(f), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return handles.Passes(proxy) && filter.Accepts(*ProxyOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      const float d = cp.getDistance();
      if (d >= deepest) return 0;
      deepest = d;
      // The normal on B points toward A.
      const float sign = w0->getCollisionObject() == self ? 1.0f : -1.0f;
      push = cp.m_normalWorldOnB * (sign * -d);
      return 0;
    }
    const QueryFilter& filter;
    HandleTest handles;
    const btCollisionObject* self;
    float deepest = -1e-4f;
    btVector3 push{0, 0, 0};
  };
  btCollisionObject& object = Of(self).object;
  Callback cb(filter, &object);
  _parts->world->contactTest(&object, cb);
  if (cb.deepest >= -1e-4f) return false;
  push = FromBullet(cb.push);
  return true;
}

void BulletWorld::CandidatePairs(std::vector<std::pair<ColliderProxy*, ColliderProxy*>>& out) {
  Parts& parts = *_parts;
  btDbvtBroadphase& broadphase = parts.broadphase;
  // The broadphase's upkeep of its trees (a little optimising, still leaves moving to the fixed
  // tree) runs every step as it always has, so that queries walk the same trees; its own pair
  // search, every overlapping pair of leaves (in a crowd nearly all of them fighters' parts against
  // each other, none reportable), is left out.
  broadphase.m_deferedcollide = false;
  broadphase.calculateOverlappingPairs(&parts.dispatcher);
  broadphase.m_deferedcollide = true;
  // Every reportable pair has a trigger and a moving collider. A moving trigger looks for the leaves
  // its own leaf overlaps (as the broadphase's own search compares them), on the layers it
  // touches; static triggers look for moving solid colliders, or those look for static triggers,
  // whichever side is fewer.
  const PhysicsLayers& layers = parts.layers;
  uint32_t staticTriggerLayers = 0;
  size_t staticTriggers = 0;
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    for (const BulletProxy* trigger : parts.listed[2 * static_cast<size_t>(layer) + 1])
      if (trigger->isStatic && layers.CollisionMask(layer) != 0) {
        staticTriggerLayers |= LayerBit(layer);
        ++staticTriggers;
      }
  size_t movingSeekers = 0;
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    if ((layers.CollisionMask(layer) & staticTriggerLayers) != 0)
      movingSeekers += parts.movingSolid[static_cast<size_t>(layer)].size();
  const bool fromMoving = movingSeekers < staticTriggers;

  // Every leaf overlapping the seeker's on the layers `touches` whose handle flags, masked by
  // `flagMask`, are `flagsWanted`, paired with the seeker.
  auto seek = [&](BulletProxy& seeker, uint32_t touches, int flagMask, int flagsWanted) {
    const auto* handle = static_cast<const btDbvtProxy*>(seeker.object.getBroadphaseHandle());
    const btDbvtVolume& volume = handle->leaf->volume;
    auto pair = [&](const btDbvtProxy* other) {
      if ((touches & static_cast<uint32_t>(other->m_collisionFilterGroup)) == 0) return false;
      const int flags = other->m_collisionFilterMask;
      if ((flags & flagMask) != flagsWanted) return false;
      ColliderProxy* p = ProxyOf(other);
      // Two moving triggers find each other: the pair is taken from the first one made.
      if (!seeker.isStatic && seeker.trigger && (flags & (HANDLE_TRIGGER | HANDLE_STATIC)) == HANDLE_TRIGGER &&
          p->id <= seeker.id)
        return false;
      if (!ReportablePair(seeker, *p, layers)) return false;
      // In the broadphase's order (the older handle first): the contact test may round
      // differently the other way round.
      if (handle->m_uniqueId < other->m_uniqueId) out.emplace_back(&seeker, p);
      else out.emplace_back(p, &seeker);
      return false;
    };
    for (const btDbvt* tree : {&broadphase.m_sets[0], &broadphase.m_sets[1]})
      AnyOverlappingLeaf(*tree, volume, parts.walk, pair);
  };
  for (int layer = 0; layer < LAYER_COUNT; ++layer) {
    const uint32_t touches = layers.CollisionMask(layer);
    if (touches == 0) continue;
    for (BulletProxy* trigger : parts.listed[2 * static_cast<size_t>(layer) + 1]) {
      if (!trigger->isStatic) seek(*trigger, touches, 0, 0);                             // anything on its layers
      else if (!fromMoving) seek(*trigger, touches, HANDLE_TRIGGER | HANDLE_STATIC, 0);  // moving solids
    }
    if (fromMoving && (touches & staticTriggerLayers) != 0)
      for (BulletProxy* mover : parts.movingSolid[static_cast<size_t>(layer)])
        seek(*mover, touches & staticTriggerLayers, HANDLE_TRIGGER | HANDLE_STATIC, HANDLE_TRIGGER | HANDLE_STATIC);
  }
}

namespace {

// A centre this far inside a box's core (the box less its margin) settles a pair as touching.
constexpr float DEEP_CLEARANCE = 0.05f;
// Boxes longer than this (half a side, less the margin) are left to the exact test.
constexpr float DEEP_BOX_LIMIT = 16.0f;

// Whether the centre of a capsule or sphere lies deep inside the core of a box. Its centre is on
// its own core, so the two cores overlap well clear of their surfaces: Bullet's penetration test
// (the costly part of a trigger check, for a fighter standing in a zone) finds them touching.
bool CentreDeepInsideBox(const btCollisionObject& box, const btCollisionObject& inner) {
  if (box.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const int innerType = inner.getCollisionShape()->getShapeType();
  if (innerType != CAPSULE_SHAPE_PROXYTYPE && innerType != SPHERE_SHAPE_PROXYTYPE) return false;
  const btVector3 core = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithoutMargin();
  if (!(core[core.maxAxis()] <= DEEP_BOX_LIMIT)) return false;
  const btVector3 local = box.getWorldTransform().invXform(inner.getWorldTransform().getOrigin());
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(local[i]) <= core[i] - DEEP_CLEARANCE)) return false;
  return true;
}

}  // namespace

bool BulletWorld::Touching(ColliderProxy& a, ColliderProxy& b) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() <= 0) touching = true;
      return 0;
    }
    bool touching = false;
  };
  const btCollisionObject& oa = Of(a).object;
  const btCollisionObject& ob = Of(b).object;
  // The broadphase's boxes reach ahead of movers; the shapes' own boxes (margins included) apart by
  // more than the touch band settle the pair without the contact test.
  btVector3 aMin, aMax, bMin, bMax;
  oa.getCollisionShape()->getAabb(oa.getWorldTransform(), aMin, aMax);
  ob.getCollisionShape()->getAabb(ob.getWorldTransform(), bMin, bMax);
  for (int i = 0; i < 3; ++i)
    if (aMin[i] > bMax[i] + TOUCH_BAND || bMin[i] > aMax[i] + TOUCH_BAND) return false;
  if (CentreDeepInsideBox(oa, ob) || CentreDeepInsideBox(ob, oa)) return true;
  Callback cb;
  _parts->world->contactPairTest(const_cast<btCollisionObject*>(&oa), const_cast<btCollisionObject*>(&ob), cb);
  return cb.touching;
}

int BulletWorld::ObjectCount() const { return _parts->world->getNumCollisionObjects(); }

}  // namespace engine
