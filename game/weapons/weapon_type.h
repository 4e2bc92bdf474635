#pragma once
#include <string>

namespace Kelvane::Weapons {

// The kinds of weapon. The values are stable: content and traces name kinds by them.
enum class WeaponType {
  Pistol = 0,
  AssaultRifle = 1,
  Flamethrower = 2,
  Smg1 = 3,
  Smg2 = 4,
  Smg3 = 5,
  Smg4 = 6,
  Smg5 = 7,
};

inline constexpr int WEAPON_TYPE_COUNT = 8;

// The kind's name as text ("Pistol", "AssaultRifle", "Flamethrower", "Smg1" ... "Smg5"): the
// placement a reward weapon's advertisement is asked with. A value outside the list reads as its
// number.
std::string WeaponTypeName(WeaponType type);

}  // namespace Kelvane::Weapons
