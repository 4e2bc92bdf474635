#pragma once
#include "engine/math/vector3.h"
#include "game/weapons/weapon_type.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Kelvane::Weapons {
class Weapon;
}

namespace content {

// The settings of a weapon kind, the same on the map's pick-ups and on fighters' own models.
struct WeaponStats {
  Kelvane::Weapons::WeaponType type;
  int startAmoCount;
  float shootingDelay;  // seconds between shots
  int damage;           // per shot, before the attacker's multiplier
  engine::Vector3 handlePositionOffset;
};

const WeaponStats& StatsOf(Kelvane::Weapons::WeaponType type);

// Builds a weapon of that kind on `root`: the Firearm (pistol, assault rifle, submachine guns,
// with their own "Fire" animation) or Flamethrower, its body "Body" and its muzzle "Muzzle", with
// the kind's settings. A shown model is visible; a hidden one waits for Show.
Kelvane::Weapons::Weapon& BuildWeaponModel(engine::GameObject& root, Kelvane::Weapons::WeaponType type, bool shown);

// The model a fighter wears, one template per kind ("PistolModel", "AssaultRifleModel",
// "FlamethrowerModel", "Smg1Model" ... "Smg5Model"), hidden until its attacker shows it.
const engine::Template& WeaponModelTemplate(Kelvane::Weapons::WeaponType type);

}  // namespace content
