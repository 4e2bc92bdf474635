/*
 * Shows and hides the weapon through its mesh renderer, and calls AddAmo on every Show, even when
 * no body is set.
 */
#include "game/weapons/flamethrower.h"

#include "engine/render/mesh_renderer.h"

namespace Kelvane::Weapons {

void Flamethrower::SetBody(engine::MeshRenderer* body) { _body.Reset(body); }

void Flamethrower::Show() {
  if (engine::MeshRenderer* body = _body.Get()) body->SetEnabled(true);
  AddAmo();
}

void Flamethrower::Hide() {
  if (engine::MeshRenderer* body = _body.Get()) body->SetEnabled(false);
}

}  // namespace Kelvane::Weapons
