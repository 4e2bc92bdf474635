#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Kelvane::Weapons {

class Weapon;

// The weapon pick-ups of the map that bots may walk to.
class WeaponsHolder : public engine::Component {
 public:
  // Scene settings.
  void SetWeapons(const std::vector<Weapon*>& weapons);
  void AddWeapon(Weapon* weapon);
  std::vector<Weapon*> WeaponsList() const;

  // One of the pick-ups not picked up, chosen at random; none when fewer than two are left, so
  // that a fighter is never sent to the last one.
  Weapon* GetWeapon() const;

 private:
  std::vector<engine::Handle<Weapon>> _weapons;
};

}  // namespace Kelvane::Weapons
