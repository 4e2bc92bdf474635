/*
 * Tests which pick-up a WeaponsHolder offers from those added to it. HolderWorld fills the holder
 * while its world is being built and then takes the first few pistols; the tests call GetWeapon
 * many times and tally the answers, because the choice is random. An offer needs at least two
 * available pick-ups, and destroyed ones drop out of the list.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/weapons/weapon_pick_ups.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapons_holder.h"
#include "weapons_world.h"

namespace weapons_test {
namespace {

using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponsHolder;
using Kelvane::Weapons::WeaponType;

// `count` free pistols in a holder; the first `taken` of them picked up.
struct HolderWorld {
  HolderWorld(int count, int taken)
      : world([this, count](engine::Scene& scene) {
          holder = &scene.CreateObject("WeaponsHolder").AddComponent<WeaponsHolder>();
          for (int i = 0; i < count; ++i) {
            weapons.push_back(&content::BuildWeaponPickUp(scene, {WeaponType::Pistol, true, false},
                                                          {static_cast<float>(4 * i), 0, 10}));
            holder->AddWeapon(weapons.back());
          }
        }) {
    // The index is not checked, so taken must not exceed count.
    for (int i = 0; i < taken; ++i) weapons[static_cast<size_t>(i)]->PickUp();
  }
  WeaponsHolder* holder = nullptr;
  std::vector<Weapon*> weapons;
  // Declared after holder and weapons, because the callback fills both during this constructor.
  WeaponsWorld world;
};

TEST(WeaponsHolder, OffersOneOfTheAvailablePickUpsButNeverTheLastOne) {
  struct Case {
    const char* name;
    int count;
    int taken;
    bool offers;
  };
  const Case cases[] = {
      {"empty", 0, 0, false},
      {"a single pick-up", 1, 0, false},
      {"two, one taken: the last one is not offered", 2, 1, false},
      {"two available", 2, 0, true},
      {"three, one taken", 3, 1, true},
      {"three, all taken", 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HolderWorld w(c.count, c.taken);
    std::set<Weapon*> offered;
    // The offering cases have two candidates each, so a fair choice would miss one of them in 50
    // draws with a chance below one in 10^14.
    for (int i = 0; i < 50; ++i) {
      Weapon* weapon = w.holder->GetWeapon();
      if (!c.offers) {
        EXPECT_EQ(weapon, nullptr);
        continue;
      }
      ASSERT_NE(weapon, nullptr);
      EXPECT_FALSE(weapon->IsPickedUp());
      offered.insert(weapon);
    }
    if (c.offers) {
      EXPECT_EQ(offered.size(), static_cast<size_t>(c.count - c.taken)) << "each available one comes up";
    }
  }
}

TEST(WeaponsHolder, ChoosesUniformlyAmongTheAvailableOnes) {
  HolderWorld w(3, 1);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 600; ++i) {
    Weapon* weapon = w.holder->GetWeapon();
    for (int k = 0; k < 3; ++k)
      if (w.weapons[static_cast<size_t>(k)] == weapon) ++counts[k];
  }
  EXPECT_EQ(counts[0], 0) << "the taken one is never offered";
  // A fair choice gives about 300 each with a standard deviation near 12, so 240 leaves almost
  // five deviations of room.
  EXPECT_GT(counts[1], 240);
  EXPECT_GT(counts[2], 240);
  EXPECT_EQ(counts[1] + counts[2], 600);
}

TEST(WeaponsHolder, ForgetsPickUpsThatAreGone) {
  HolderWorld w(3, 0);
  w.weapons[0]->Object().Destroy();
  w.weapons[1]->Object().Destroy();
  // Gives the destruction a frame to take effect before the list is read.
  w.world.app.RunFrames(1);
  EXPECT_EQ(w.holder->WeaponsList().size(), 1u);
  EXPECT_EQ(w.holder->GetWeapon(), nullptr) << "one left is not offered";
}

}  // namespace
}  // namespace weapons_test
