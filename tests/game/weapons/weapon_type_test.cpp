/*
 * Checks that weapon kinds turn into their names in enum order, and that a value outside the enum
 * gives its number as text.
 */
#include "game/weapons/weapon_type.h"

#include <gtest/gtest.h>

namespace {

using Kelvane::Weapons::WeaponType;

TEST(WeaponType, NamesAreTheKindsAsText) {
  const char* names[] = {"Pistol", "AssaultRifle", "Flamethrower", "Smg1", "Smg2", "Smg3", "Smg4", "Smg5"};
  for (int i = 0; i < Kelvane::Weapons::WEAPON_TYPE_COUNT; ++i)
    EXPECT_EQ(Kelvane::Weapons::WeaponTypeName(static_cast<WeaponType>(i)), names[i]);
  EXPECT_EQ(Kelvane::Weapons::WeaponTypeName(static_cast<WeaponType>(11)), "11");
}

}  // namespace
