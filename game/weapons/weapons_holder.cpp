/*
 * Keeps handles to the map's weapon pick-ups and draws one at random among those still to be
 * taken, passing over weapons that are gone.
 */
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
  // Counted, then walked to the one drawn: bots ask often, and a list per call would allocate.
  const auto available = [](const engine::Handle<Weapon>& handle) {
    const Weapon* w = handle.Get();
    return w && !w->IsPickedUp();
  };
  int count = 0;
  for (const auto& weapon : _weapons) count += available(weapon) ? 1 : 0;
  if (count < 2) return nullptr;
  int drawn = App().GetRandom().Range(0, count);
  // With three available and drawn at 1, the first lowers drawn to 0 and the second is returned.
  // An unavailable one does not count, because && stops before the decrement.
  for (const auto& weapon : _weapons)
    if (available(weapon) && drawn-- == 0) return weapon.Get();
  return nullptr;
}

}  // namespace Kelvane::Weapons
