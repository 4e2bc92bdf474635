/*
 * Runs a bolt through rest, a queued flight and rest again. Shoot starts Flight, which waits for a
 * physics step before it places the bolt and sets _isActive; that flag gates both steering and
 * touches. A touch or the timeout clears it, calls Land and raises OnHit. Disabled also lands the
 * bolt but raises nothing, so the pool looks for such bolts when it is enabled again.
 */
#include "game/projectiles/projectile.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_effect.h"
#include "game/projectiles/projectile_mover.h"

namespace Kelvane::Projectiles {

void Projectile::SetFlashEffect(engine::ParticleEffect* effect) { _flashEffect.Reset(effect); }

engine::ParticleEffect* Projectile::FlashEffect() const { return _flashEffect.Get(); }

void Projectile::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  if (_mover) _mover->Initialize(_rigidbody);
  Land();
  Object().SetActive(false);
  engine::ParticleEffect* flash = _flashEffect.Get();
  // A flash on the bolt's own object has no separate transform to move out, so it stays.
  if (flash && &flash->Object() != &Object()) flash->GetTransform().SetParent(GetTransform().Parent());
}

void Projectile::Shoot(engine::Transform& parent) {
  StartRoutine(Flight(engine::Handle<engine::GameObject>(&parent.Object())));
}

engine::Routine Projectile::Flight(engine::Handle<engine::GameObject> parent) {
  co_await engine::NextPhysicsStep{};
  // The handle is read only after the wait, since the muzzle may be destroyed in between.
  engine::GameObject* muzzle = parent.Get();
  if (!muzzle) {
    // The muzzle went away before the bolt left it: the flight is over before it began.
    Land();
    OnHit.Raise(*this);
    co_return;
  }
  if (!_autoKillRoutine) _autoKillRoutine = StartRoutine(AutoKill());
  if (_rigidbody) _rigidbody->SetKinematic(false);
  const engine::Transform& from = muzzle->GetTransform();
  GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
  if (engine::ParticleEffect* flash = _flashEffect.Get()) {
    flash->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    flash->Play();
  }
  // Enabled only after the move to the muzzle, so the trigger cannot touch something where the
  // last flight ended.
  if (_collider) _collider->SetEnabled(true);
  if (_projectileEffect) _projectileEffect->Play();
  _isActive = true;
  // This step's motion already runs along the new direction, not the last flight's.
  if (_mover) _mover->ProcessMove();
}

engine::Routine Projectile::AutoKill() {
  co_await engine::Seconds{AUTO_KILL_DELAY};
  // Cleared so that the next Flight finds no timer and starts its own.
  _autoKillRoutine = {};
  _isActive = false;
  Land();
  OnHit.Raise(*this);
}

void Projectile::PhysicsStep() {
  if (_isActive && _mover) _mover->ProcessMove();
}

void Projectile::TriggerEntered(engine::Collider& other) {
  (void)other;
  if (!_isActive) return;
  // Cleared before OnHit is raised, so further touches in the same flight are ignored.
  _isActive = false;
  if (_autoKillRoutine) {
    StopRoutine(_autoKillRoutine);
    _autoKillRoutine = {};
  }
  Land();
  OnHit.Raise(*this);
}

void Projectile::Disabled() {
  // Deactivated mid-flight (its pool or level went away): its routines are gone, so it rests.
  StopAllRoutines();
  _autoKillRoutine = {};
  _isActive = false;
  Land();
}

void Projectile::Land() {
  if (_projectileEffect) _projectileEffect->Stop();
  if (_rigidbody) _rigidbody->SetKinematic(true);
  if (_collider) _collider->SetEnabled(false);
}

}  // namespace Kelvane::Projectiles
