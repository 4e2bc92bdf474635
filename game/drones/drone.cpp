/*
 * Adds a visible body, a death effect and aiming to PlayerGroupMember. Each frame, after the base
 * step, the drone and its projectile point turn toward the target, but only while _isAttack is set
 * and the target still exists. StopAttack clears both flag and target, and Disable and Kill call
 * it when an attack is running.
 */
#include "game/drones/drone.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"

namespace Kelvane::Drones {

// The handle holds the point's game object; ProjectilePoint gets the transform back from it.
void Drone::SetProjectilePoint(engine::Transform* point) { _projectilePoint.Reset(point ? &point->Object() : nullptr); }

engine::Transform* Drone::ProjectilePoint() const {
  engine::GameObject* point = _projectilePoint.Get();
  return point ? &point->GetTransform() : nullptr;
}

void Drone::SetBody(engine::Renderer* body) { _body.Reset(body); }

void Drone::SetDeadEffect(engine::ParticleEffect* effect) { _deadEffect.Reset(effect); }

void Drone::SetAttackTarget(engine::GameObject* target) { _currentAttackTarget.Reset(target); }

void Drone::LookAtTarget() {
  engine::GameObject* target = _currentAttackTarget.Get();
  if (!_isAttack || !target) return;
  const engine::Vector3 at = target->GetTransform().Position();
  engine::Transform& self = GetTransform();
  // The target's position at the drone's own height, so the body turns without tilting: a target
  // at (3, 0, 4) and a drone at height 2 give (3, 2, 4).
  const engine::Vector3 level{at.x, self.Position().y, at.z};
  // Straight above or below: no heading to turn to.
  if ((level - self.Position()).SqrMagnitude() > 0) self.LookAt(level);
  if (engine::Transform* muzzle = ProjectilePoint()) {
    // The muzzle, unlike the body, does tilt, toward a point TARGET_AIM_HEIGHT above the target's
    // position.
    const engine::Vector3 aim = at + engine::Vector3{0, TARGET_AIM_HEIGHT, 0};
    if ((aim - muzzle->Position()).SqrMagnitude() > 0) muzzle->LookAt(aim);
  }
}

void Drone::Enable(engine::Vector3 spawnPosition) {
  PlayerGroupMember::Enable(spawnPosition);
  // Kill hides the body, so a drone enabled again has to show it.
  if (engine::Renderer* body = _body.Get()) body->SetEnabled(true);
}

void Drone::Disable() {
  if (_isAttack) StopAttack();
  PlayerGroupMember::Disable();
}

void Drone::Kill() {
  PlayerGroupMember::Kill();
  if (_isAttack) StopAttack();
  if (engine::Renderer* body = _body.Get()) body->SetEnabled(false);
  if (engine::ParticleEffect* effect = _deadEffect.Get()) effect->Play();
}

// Sets only the flag; until SetAttackTarget supplies a target, LookAtTarget does nothing.
void Drone::StartAttack() { _isAttack = true; }

void Drone::StopAttack() {
  _currentAttackTarget.Reset();
  _isAttack = false;
}

void Drone::FrameStep() {
  PlayerGroupMember::FrameStep();
  LookAtTarget();
}

void Drone::SendAutoKillEvent() { OnAutoKill.Raise(*this); }

}  // namespace Kelvane::Drones
