#pragma once
#include <vector>

#include "engine/math/vector3.h"
#include "game/weapons/weapon_type.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane {
class CharacterInfo;
namespace Enemies {
class EnemiesHolder;
}
namespace Weapons {
class Bomb;
class Weapon;
class WeaponsHolder;
}  // namespace Weapons
}  // namespace Kelvane

namespace content {

// What a weapon pick-up is: its kind, whether it is taken at entry (free) or after a stay, and
// whether the player must watch an advertisement for it (reward).
struct WeaponPickUpKind {
  Kelvane::Weapons::WeaponType type = Kelvane::Weapons::WeaponType::Pistol;
  bool isFree = true;
  bool isReward = false;
};

// Top padding of a pick-up's progress mask at the start of a stay, and at its end and at rest:
// the sign fills up during the stay and stands full otherwise.
inline constexpr float PICK_UP_MASK_MIN = 100.0f;
inline constexpr float PICK_UP_MASK_MAX = 0.0f;
// Radius of a pick-up's trigger volume, centred 1 unit above its foot (world units).
inline constexpr float PICK_UP_RADIUS = 1.2f;

// A weapon pick-up template, one per kind, named "PickUp_<Type>" with "_Free" and "_Reward" as
// they apply: a trigger volume on the trigger layer, the Weapon with its kind's settings, its
// model floating above the ground, and a sign whose progress mask fills during a stay. The sign
// goes away while the pick-up is taken.
const engine::Template& WeaponPickUpTemplate(WeaponPickUpKind kind);

// One pick-up placed at `position` (its foot on the ground).
Kelvane::Weapons::Weapon& BuildWeaponPickUp(engine::Scene& scene, WeaponPickUpKind kind, engine::Vector3 position);

struct WeaponPickUpsPlacement {
  // The pick-ups stand on a ring of `radius` around `centre`, the bomb at the centre.
  engine::Vector3 centre;
  float radius = 12.0f;
  // Credited with the bomb's kills, and the healths it kills.
  const Kelvane::CharacterInfo* player = nullptr;
  Kelvane::Enemies::EnemiesHolder* enemies = nullptr;
};

struct WeaponPickUps {
  // "WeaponsHolder", listing the free pick-ups: bots can take only those (a paid pick-up becomes
  // ready through the player's stay).
  Kelvane::Weapons::WeaponsHolder* holder = nullptr;
  // Every weapon pick-up placed, in ring order.
  std::vector<Kelvane::Weapons::Weapon*> weapons;
  Kelvane::Weapons::Bomb* bomb = nullptr;
};

// The kinds BuildWeaponPickUps places, in ring order: every weapon kind, free and paid ones, a
// second free pistol, and a free reward assault rifle.
const std::vector<WeaponPickUpKind>& StandardWeaponPickUps();

// A level's weapons: the standard pick-ups on the ring, the paid bomb "Bomb" in the middle, and
// the weapons holder.
WeaponPickUps BuildWeaponPickUps(engine::Scene& scene, const WeaponPickUpsPlacement& placement);

}  // namespace content
