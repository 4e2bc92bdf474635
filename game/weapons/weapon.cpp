/*
 * Spends ammunition, places the muzzle, and hides or shows the model as the pick-up is taken or
 * comes back.
 */
#include "game/weapons/weapon.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Kelvane::Weapons {

Weapon::Weapon() { SetWeapon(this); }

void Weapon::SetShootingEffectPoint(engine::Transform* point) {
  _shootingEffectPoint.Reset(point ? &point->Object() : nullptr);
}

const engine::Transform* Weapon::EffectPoint() const {
  // Looked up again at each call, so a muzzle object that is gone falls back to the weapon's own
  // transform.
  if (const engine::GameObject* point = _shootingEffectPoint.Get()) return &point->GetTransform();
  return &GetTransform();
}

engine::Vector3 Weapon::ShootingEffectPosition() const { return EffectPoint()->Position(); }

engine::Quaternion Weapon::ShootingEffectRotation() const { return EffectPoint()->Rotation(); }

void Weapon::Shoot() {
  // Not clamped: a shot at 0 rounds leaves -1 and raises OnAmoEnd again.
  --_currentAmoCount;
  OnShoot.Raise();
  if (_currentAmoCount <= 0) OnAmoEnd.Raise();
}

void Weapon::PickUp() {
  Hide();
  PickupableWeapon::PickUp();
}

void Weapon::ReSpawn() {
  Show();
  PickupableWeapon::ReSpawn();
}

}  // namespace Kelvane::Weapons
