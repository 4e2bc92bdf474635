/*
 * Adds the model's animation to the base weapon's shot, and toggles the model's renderer when the
 * weapon is shown or hidden. Animator and body are both optional: the base shot and AddAmo go
 * ahead without them.
 */
#include "game/weapons/firearm.h"

#include "engine/render/skinned_mesh_renderer.h"
#include "game/weapons/firearm_animator.h"

namespace Kelvane::Weapons {

void Firearm::SetAnimator(FirearmAnimator* animator) { _animator.Reset(animator); }

void Firearm::SetBody(engine::SkinnedMeshRenderer* body) { _body.Reset(body); }

void Firearm::Shoot() {
  if (FirearmAnimator* animator = _animator.Get()) animator->ShootAnim();
  Weapon::Shoot();
}

void Firearm::Show() {
  if (engine::SkinnedMeshRenderer* body = _body.Get()) body->SetEnabled(true);
  AddAmo();
}

void Firearm::Hide() {
  if (engine::SkinnedMeshRenderer* body = _body.Get()) body->SetEnabled(false);
}

}  // namespace Kelvane::Weapons
