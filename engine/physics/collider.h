#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider_geometry.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderProxy;

// A collision volume on a game object. It is in the physics world while enabled on an active
// object, follows the object's world pose and scale, and is either solid or a trigger volume.
// A collider is static unless a RigidBody or CharacterMover on its object or an ancestor moves it;
// trigger reports never come from a pair of two static colliders.
class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape Shape() const { return _shape; }
  // Offset of the shape's centre in the object's local space.
  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 localCenter);
  // Trigger volumes do not block; they report entries and exits and are skipped by queries by default.
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);
  // A static solid collider whose upward faces the navigation mesh treats as ground; other static
  // solid colliders are obstacles to it.
  bool IsWalkable() const { return _walkable; }
  void SetWalkable(bool walkable);

  // The rigid body on this object or its nearest ancestor, if any.
  RigidBody* AttachedRigidBody() const;
  // The object owning this collider's rigid body, if any, else the collider's own object.
  GameObject& RigidBodyOrOwnObject() const;
  // No rigid body or character mover moves this collider.
  bool IsStatic() const;
  // In the physics world now (enabled on an active object).
  bool IsRegistered() const { return _proxy != nullptr; }

  ColliderGeometry WorldGeometry() const { return PlaceShape(LocalShape(), GetTransform()); }
  ColliderLocalShape LocalShape() const;
  // A local shape placed by a transform's world pose and scale.
  static ColliderGeometry PlaceShape(const ColliderLocalShape& shape, const Transform& transform);
  // Whether a world point lies inside or on the shape.
  bool ContainsPoint(Vector3 worldPoint) const;

 protected:
  explicit Collider(ColliderShape shape);

  void Enabled() override;
  void Disabled() override;
  void Destroyed() override;

  // Fills the size fields of `shape` from the subclass's size.
  virtual void DescribeSize(ColliderLocalShape& shape) const = 0;
  // The character mover stays upright whatever its object's rotation.
  virtual bool KeepsUpright() const { return false; }
  // Subclasses call this after a size changed.
  void GeometryChanged();
  PhysicsWorld* World() const { return _world; }
  ColliderProxy* Proxy() const { return _proxy.get(); }

 private:
  friend class PhysicsWorld;

  Component* FindBody() const;

  const ColliderShape _shape;
  Vector3 _center;
  bool _trigger = false;
  bool _walkable = false;
  PhysicsWorld* _world = nullptr;
  std::unique_ptr<ColliderProxy> _proxy;
  // The RigidBody or CharacterMover that moves this collider while registered; null when static.
  Component* _body = nullptr;
};

}  // namespace engine
