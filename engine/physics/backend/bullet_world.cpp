#include "engine/physics/backend/bullet_world.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

namespace {

ColliderProxy* ProxyOf(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }

ColliderProxy* ProxyOf(const btBroadphaseProxy* p) {
  return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Box shapes keep their margin inside the half extents; a thin box needs a thinner margin.
constexpr float BOX_MARGIN = 0.04f;
constexpr float MIN_SIZE = 1e-4f;

}  // namespace

bool QueryFilter::Accepts(const ColliderProxy& p) const {
  if (&p == self) return false;
  if ((layerMask & LayerBit(p.layer)) == 0) return false;
  if (p.trigger && !hitTriggers) return false;
  if (touchingLayer >= 0 && layers && !layers->Collide(touchingLayer, p.layer)) return false;
  if (ignoreTree && p.owner->GetTransform().IsChildOf(*ignoreTree)) return false;
  return true;
}

struct BulletWorld::PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsLayers& layers) : layers(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return ReportablePair(*ProxyOf(p0), *ProxyOf(p1), layers);
  }
  const PhysicsLayers& layers;
};

BulletWorld::BulletWorld(const PhysicsLayers& layers) {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _pairFilter = std::make_unique<PairFilter>(layers);
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_pairFilter.get());
  _world = std::make_unique<btCollisionWorld>(_dispatcher.get(), _broadphase.get(), _configuration.get());
  // Bounds are refreshed one collider at a time as transforms change.
  _world->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  // Colliders still registered keep their proxies; they only leave this world.
  while (_world->getNumCollisionObjects() > 0) {
    btCollisionObject* o = _world->getCollisionObjectArray()[_world->getNumCollisionObjects() - 1];
    ProxyOf(o)->inWorld = false;
    _world->removeCollisionObject(o);
  }
}

bool BulletWorld::ReportablePair(const ColliderProxy& a, const ColliderProxy& b, const PhysicsLayers& layers) {
  if (&a == &b) return false;
  if (!a.trigger && !b.trigger) return false;
  if (a.isStatic && b.isStatic) return false;
  if (a.body && a.body == b.body) return false;
  return layers.Collide(a.layer, b.layer);
}

void BulletWorld::BuildShape(ColliderProxy& p) {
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

void BulletWorld::Place(ColliderProxy& p) {
  btTransform t;
  t.setOrigin(ToBullet(p.geometry.center));
  t.setRotation(ToBullet(p.geometry.rotation));
  p.object.setWorldTransform(t);
}

void BulletWorld::Add(ColliderProxy& p) {
  p.object.setUserPointer(&p);
  p.object.setCollisionFlags(p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  p.object.setActivationState(DISABLE_DEACTIVATION);
  _world->addCollisionObject(&p.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  p.inWorld = true;
}

void BulletWorld::Remove(ColliderProxy& p) {
  if (!p.inWorld) return;
  _world->removeCollisionObject(&p.object);
  p.inWorld = false;
}

void BulletWorld::UpdateBounds(ColliderProxy& p) {
  if (p.inWorld) _world->updateSingleAabb(&p.object);
}

void BulletWorld::RefreshFilter(ColliderProxy& p) {
  p.object.setCollisionFlags(p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  if (p.inWorld) _world->refreshBroadphaseProxy(&p.object);
}

void BulletWorld::ShapeReplaced(ColliderProxy& p) {
  if (!p.inWorld) return;
  // Cached pair algorithms belong to the old shape.
  _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(p.object.getBroadphaseHandle(), _dispatcher.get());
  _world->updateSingleAabb(&p.object);
}

bool BulletWorld::Raycast(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                          BackendHit& hit) const {
  struct Callback : btCollisionWorld::RayResultCallback {
    Callback(const QueryFilter& f, const btVector3& start) : filter(f), start(start) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(*ProxyOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      ColliderProxy* p = ProxyOf(r.m_collisionObject);
      // A ray starting inside a collider does not hit it.
      if (GeometryContainsPoint(p->geometry, FromBullet(start))) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best.proxy = p;
      best.fraction = r.m_hitFraction;
      best.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
    const QueryFilter& filter;
    btVector3 start;
    BackendHit best;
  };
  Callback cb(filter, from);
  _world->rayTest(from, to, cb);
  if (!cb.best.proxy) return false;
  hit = cb.best;
  hit.point = from.lerp(to, hit.fraction);
  return true;
}

void BulletWorld::Overlap(const btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
                          std::vector<ColliderProxy*>& out, bool stopAtFirst) {
  btCollisionObject query;
  query.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  query.setWorldTransform(at);
  struct Callback : btCollisionWorld::ContactResultCallback {
    Callback(const QueryFilter& f, const btCollisionObject* q, std::vector<ColliderProxy*>& o, bool first)
        : filter(f), query(q), out(o), stopAtFirst(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (stopAtFirst && found) return false;
      return filter.Accepts(*ProxyOf(proxy));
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
    const btCollisionObject* query;
    std::vector<ColliderProxy*>& out;
    size_t start = out.size();
    bool stopAtFirst;
    bool found = false;
  };
  Callback cb(filter, &query, out, stopAtFirst);
  _world->contactTest(&query, cb);
}

bool BulletWorld::Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                        const QueryFilter& filter, BackendHit& hit) const {
  struct Callback : btCollisionWorld::ConvexResultCallback {
    Callback(const QueryFilter& f, const btVector3& d) : filter(f), motion(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(*ProxyOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Touching a surface while moving along it or away from it is no hit.
      if (n.dot(motion) > -1e-4f) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        best.proxy = ProxyOf(r.m_hitCollisionObject);
        best.fraction = r.m_hitFraction;
        best.normal = n;
        best.point = r.m_hitPointLocal;
      }
      return m_closestHitFraction;
    }
    const QueryFilter& filter;
    btVector3 motion;
    BackendHit best;
  };
  btVector3 motion = (to.getOrigin() - from.getOrigin());
  if (motion.length2() < 1e-14f) return false;
  Callback cb(filter, motion.normalized());
  _world->convexSweepTest(&shape, from, to, cb);
  if (!cb.best.proxy) return false;
  hit = cb.best;
  hit.normal = hit.normal.length2() > 0 ? hit.normal.normalized() : btVector3(0, 1, 0);
  return true;
}

void BulletWorld::SweepAll(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                           const QueryFilter& filter, std::vector<ColliderProxy*>& out) const {
  struct Callback : btCollisionWorld::ConvexResultCallback {
    Callback(const QueryFilter& f, std::vector<ColliderProxy*>& o) : filter(f), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(*ProxyOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      ColliderProxy* p = ProxyOf(r.m_hitCollisionObject);
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
      return 1;  // keep going: every collider on the way counts
    }
    const QueryFilter& filter;
    std::vector<ColliderProxy*>& out;
  };
  if ((to.getOrigin() - from.getOrigin()).length2() < 1e-14f) return;
  Callback cb(filter, out);
  _world->convexSweepTest(&shape, from, to, cb);
}

bool BulletWorld::DeepestPenetration(ColliderProxy& self, const QueryFilter& filter, btVector3& push) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    Callback(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(*ProxyOf(proxy)); }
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
    const btCollisionObject* self;
    float deepest = -1e-4f;
    btVector3 push{0, 0, 0};
  };
  Callback cb(filter, &self.object);
  _world->contactTest(&self.object, cb);
  if (cb.deepest >= -1e-4f) return false;
  push = cb.push;
  return true;
}

void BulletWorld::CandidatePairs(std::vector<std::pair<ColliderProxy*, ColliderProxy*>>& out) {
  _world->computeOverlappingPairs();
  btBroadphasePairArray& pairs = _broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  out.reserve(out.size() + static_cast<size_t>(pairs.size()));
  for (int i = 0; i < pairs.size(); ++i) out.emplace_back(ProxyOf(pairs[i].m_pProxy0), ProxyOf(pairs[i].m_pProxy1));
}

bool BulletWorld::Touching(ColliderProxy& a, ColliderProxy& b) {
  struct Callback : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() <= 0) touching = true;
      return 0;
    }
    bool touching = false;
  };
  Callback cb;
  _world->contactPairTest(&a.object, &b.object, cb);
  return cb.touching;
}

int BulletWorld::ObjectCount() const { return _world->getNumCollisionObjects(); }

}  // namespace engine
