#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace engine {
class ParticleEffect;
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace Kelvane::Projectiles {

class ProjectileMover;

// A drone's bolt: the visual of a shot. It flies straight from the muzzle at its mover's speed
// and ends its flight when its trigger touches something or AUTO_KILL_DELAY after it began,
// whichever comes first, raising OnHit either way. It deals no damage.
class Projectile : public engine::Component {
 public:
  // Seconds of game time a flight lasts at most.
  static constexpr float AUTO_KILL_DELAY = 2.0f;

  // Scene settings: all on the bolt's own object tree.
  void SetMover(ProjectileMover* mover) { _mover = mover; }
  void SetRigidbody(engine::RigidBody* rigidbody) { _rigidbody = rigidbody; }
  void SetCollider(engine::SphereCollider* collider) { _collider = collider; }
  void SetProjectileEffect(engine::ParticleEffect* effect) { _projectileEffect = effect; }
  // The muzzle flash lives outside the bolt after Initialize, so it is held by a checked handle.
  void SetFlashEffect(engine::ParticleEffect* effect);

  // Prepares the bolt once, when a pool takes it over: inactive, not flying, and the flash moved
  // under the bolt's parent so that it stays where it was played.
  void Initialize();
  // Starts a flight from `parent`'s world pose on the next physics step.
  void Shoot(engine::Transform& parent);

  // The bolt is flying.
  bool IsActive() const { return _isActive; }
  engine::ParticleEffect* FlashEffect() const;

  // The flight ended, by a touch or by the timeout.
  engine::Event<Projectile&> OnHit;

 protected:
  void Disabled() override;
  void PhysicsStep() override;
  void TriggerEntered(engine::Collider& other) override;

 private:
  engine::Routine Flight(engine::Handle<engine::GameObject> parent);
  engine::Routine AutoKill();
  // Back to rest: effect off, body kinematic, collider off.
  void Land();

  ProjectileMover* _mover = nullptr;
  engine::RigidBody* _rigidbody = nullptr;
  engine::SphereCollider* _collider = nullptr;
  engine::ParticleEffect* _projectileEffect = nullptr;
  engine::Handle<engine::ParticleEffect> _flashEffect;
  engine::RoutineHandle _autoKillRoutine;
  bool _isActive = false;
  bool _isInitialized = false;
};

}  // namespace Kelvane::Projectiles
