/*
 * Ties a component's shape settings to the physics world. Enabling finds the world and registers
 * the collider, and from then on a changed setting reaches the world through GeometryChanged while
 * a proxy exists. World geometry is made in two steps: LocalShape gathers unscaled values, with
 * the subclass filling in its size, and PlaceShape applies a transform to them. Walks up the
 * transform chain decide which body moves the collider.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/physics/backend/bullet_world.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Collider::Collider(ColliderShape shape) : _shape(shape) {}
Collider::~Collider() = default;

void Collider::SetCenter(Vector3 localCenter) {
  _center = localCenter;
  GeometryChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (_trigger == trigger) return;
  _trigger = trigger;
  GeometryChanged();
}

// Unlike the centre and trigger setters, this does not notify the physics world.
void Collider::SetWalkable(bool walkable) { _walkable = walkable; }

void Collider::GeometryChanged() {
  if (_world && _proxy) _world->ColliderChanged(*this);
}

// The nearest object with an active body wins, starting at the collider's own. Disabled or
// destroyed bodies are passed over, so a higher ancestor may take their place.
Component* Collider::FindBody() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->Object().Components()) {
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      if (dynamic_cast<RigidBody*>(c.get()) || dynamic_cast<CharacterMover*>(c.get())) return c.get();
    }
  }
  return nullptr;
}

// Looks for a RigidBody alone, so a collider moved only by a CharacterMover gets null here
// although it is not static.
RigidBody* Collider::AttachedRigidBody() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (RigidBody* body = t->Object().GetComponent<RigidBody>()) return body;
  return nullptr;
}

GameObject& Collider::RigidBodyOrOwnObject() const {
  RigidBody* body = AttachedRigidBody();
  return body ? body->Object() : Object();
}

bool Collider::IsStatic() const { return _proxy ? _body == nullptr : FindBody() == nullptr; }

namespace {

// The heading of a rotation: the turn about the world's up axis that points forward the same way
// on the ground plane.
Quaternion YawOf(Quaternion rotation) {
  const Vector3 forward = rotation * Vector3::Forward();
  // Facing straight up or down leaves no heading, and atan2 would turn rounding noise into an
  // arbitrary angle.
  if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return Quaternion::Identity();
  // A forward of (1, 0, 0) gives atan2(1, 0), a turn of 90 degrees.
  return Quaternion::AngleAxis(std::atan2(forward.x, forward.z) * Mathf::RAD_TO_DEG, Vector3::Up());
}

}  // namespace

ColliderLocalShape Collider::LocalShape() const {
  ColliderLocalShape shape;
  shape.shape = _shape;
  shape.upright = KeepsUpright();
  shape.center = _center;
  DescribeSize(shape);
  return shape;
}

ColliderGeometry Collider::PlaceShape(const ColliderLocalShape& shape, const Transform& t) {
  const Vector3 s = t.LossyScale();
  ColliderGeometry g;
  g.shape = shape.shape;
  if (shape.upright) {
    // An upright shape turns with the object's heading only: pitch or roll must not swing its centre.
    const Quaternion yaw = YawOf(t.Rotation());
    g.center = t.Position() + yaw * Vector3::Scale(s, shape.center);
    g.rotation = Quaternion::Identity();  // a Y-aligned capsule is the same shape at every heading
  } else {
    g.center = t.TransformPoint(shape.center);
    g.rotation = t.Rotation();
  }
  // Mirroring scales are negative: sizes need their absolute values, while the centre above keeps
  // the sign.
  const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  switch (shape.shape) {
    case ColliderShape::Box: g.halfExtents = Vector3::Scale(shape.size, a) * 0.5f; break;
    case ColliderShape::Sphere: g.radius = shape.radius * std::max({a.x, a.y, a.z}); break;
    case ColliderShape::Capsule:
      // The y scale scales the height and the larger of the x and z scales the radius.
      g.radius = shape.radius * std::max(a.x, a.z);
      // The caps must fit: radius 0.5 and height 2 under scale (3, 1, 1) give radius 1.5 and
      // height 3, a sphere.
      g.height = std::max(shape.height * a.y, 2.0f * g.radius);
      break;
  }
  return g;
}

bool Collider::ContainsPoint(Vector3 worldPoint) const { return GeometryContainsPoint(WorldGeometry(), worldPoint); }

void Collider::Enabled() {
  _world = &App().GetSystem<PhysicsWorld>();
  _world->Register(*this);
}

void Collider::Disabled() {
  if (_world && _proxy) _world->Unregister(*this);
}

void Collider::Destroyed() {
  // A collider that was never enabled has no stored world, so it is looked up, and may be absent.
  if (PhysicsWorld* world = _world ? _world : App().FindSystem<PhysicsWorld>()) world->ColliderDestroyed(*this);
  _world = nullptr;
}

GameObject* RaycastHit::Object() const { return collider ? &collider->RigidBodyOrOwnObject() : nullptr; }

}  // namespace engine
