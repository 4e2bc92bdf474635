/*
 * Gives each weapon kind its text; the switch has no default, so a compiler that checks enum
 * switches can report an unnamed kind.
 */
#include "game/weapons/weapon_type.h"

namespace Kelvane::Weapons {

std::string WeaponTypeName(WeaponType type) {
  switch (type) {
    case WeaponType::Pistol: return "Pistol";
    case WeaponType::AssaultRifle: return "AssaultRifle";
    case WeaponType::Flamethrower: return "Flamethrower";
    case WeaponType::Smg1: return "Smg1";
    case WeaponType::Smg2: return "Smg2";
    case WeaponType::Smg3: return "Smg3";
    case WeaponType::Smg4: return "Smg4";
    case WeaponType::Smg5: return "Smg5";
  }
  // Reached by values cast from outside the list: 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

}  // namespace Kelvane::Weapons
