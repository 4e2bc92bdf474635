#include "game/weapons/weapons_holder.h"

#include "engine/core/application.h"
#include "game/weapons/weapon.h"

namespace Kelvane::Weapons {

void WeaponsHolder::SetWeapons(const std::vector<Weapon*>& weapons) {
  _weapons.clear();
  for (Weapon* weapon : weapons) AddWeapon(weapon);
}

void WeaponsHolder::AddWeapon(Weapon* weapon) {
  if (weapon) _weapons.emplace_back(weapon);
}

std::vector<Weapon*> WeaponsHolder::WeaponsList() const {
  std::vector<Weapon*> out;
  for (const auto& weapon : _weapons)
    if (Weapon* w = weapon.Get()) out.push_back(w);
  return out;
}

Weapon* WeaponsHolder::GetWeapon() const {
  std::vector<Weapon*> available;
  for (const auto& weapon : _weapons)
    if (Weapon* w = weapon.Get(); w && !w->IsPickedUp()) available.push_back(w);
  if (available.size() < 2) return nullptr;
  return available[App().GetRandom().Range(0, static_cast<int>(available.size()))];
}

}  // namespace Kelvane::Weapons
