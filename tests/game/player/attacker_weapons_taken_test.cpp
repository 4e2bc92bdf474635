/*
 * Checks how weapons come into the fighter's hands and where their models hang. A weapon arrives
 * either by the fighter walking into a pick-up's trigger or by a direct TrySetNewWeapon call,
 * whose second argument tells whether the pick-up itself is used up. Reward weapons put an
 * advertisement between the player and the weapon, so those tests look at the state before and
 * after it has run. The last test follows the models from the costume's parents back to the
 * fighter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attacker_world.h"
#include "engine/physics/sphere_collider.h"

namespace attacker_test {
namespace {

using Strings = std::vector<std::string>;

// A free reward assault rifle 10 units to the fighter's right, for the fighter to walk into.
struct RewardWorld {
  // The advertisements are installed before any reward rifle exists, and the viewer decides how
  // the player will react to them.
  RewardWorld(FighterOptions options, engine::AdViewer viewer) : w(options) { w.world.InstallAds(1, 0, viewer); }
  Weapon* BuildRewardRifle() {
    engine::Scene& scene = w.world.Scene();
    rifle = &content::BuildWeaponPickUp(scene, {WeaponType::AssaultRifle, true, true}, {10, 0, 0});
    return rifle;
  }
  AttackerWorld w;
  // Null until BuildRewardRifle is called; the object belongs to the scene, not to this struct.
  Weapon* rifle = nullptr;
};

TEST(PlayerAttacker, ARewardWeaponAsksThePlayerForAnAdvertisementAndNobodyElse) {
  struct Case {
    const char* name;
    bool isMain;
    bool withFinder;  // walks into the pick-up; else it is handed over as a clone is
    engine::AdViewer viewer;
    Strings placements;
    bool taken;
    bool pickUpTaken;
  };
  // The last two columns differ for the clone: it gets the weapon, yet the pick-up stays on the
  // map because it was handed over and not walked into.
  const Case cases[] = {
      {"the player watches it", true, true, engine::AdViewer::Watch, {"AssaultRifle"}, true, true},
      {"the player closes it early", true, true, engine::AdViewer::CloseEarly, {"AssaultRifle"}, false, false},
      {"a bot takes it at once", false, true, engine::AdViewer::Watch, {}, true, true},
      {"a clone is handed it at once", false, false, engine::AdViewer::Watch, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FighterOptions options;
    options.isMain = c.isMain;
    options.withFinder = c.withFinder;
    RewardWorld r(options, c.viewer);
    Weapon* rifle = r.BuildRewardRifle();
    r.w.world.app.RunFrames(2);
    if (c.withFinder) {
      // The fighter is put straight onto the rifle; the frames after it let the trigger notice the
      // entry.
      r.w.fighter->GetTransform().SetPosition({10, 0, 0});
      r.w.world.app.RunFrames(3);
    } else {
      r.w.attacker->TrySetNewWeapon(rifle, false);
    }
    EXPECT_EQ(r.w.world.RewardedPlacements(), c.placements);
    if (c.isMain) {
      EXPECT_FALSE(r.w.attacker->IsHasWeapon()) << "nothing before the advertisement pays";
      EXPECT_FALSE(rifle->IsPickedUp());
      // The same step leads to both outcomes: watching to the end hands over the rifle, closing
      // early leaves hands empty and the pick-up in place.
      r.w.world.RunThroughAdvertisement();
    }
    EXPECT_EQ(r.w.attacker->IsHasWeapon(), c.taken);
    EXPECT_EQ(r.w.log, c.taken ? Strings{"pick up AssaultRifle"} : Strings{});
    EXPECT_EQ(rifle->IsPickedUp(), c.pickUpTaken);
  }
}

TEST(PlayerAttacker, ARewardThatPaysAfterTheFighterIsGoneDoesNothing) {
  RewardWorld r({}, engine::AdViewer::Watch);
  Weapon* rifle = r.BuildRewardRifle();
  r.w.world.app.Scenes().Register(2, "Elsewhere", [](engine::Scene& scene) { scene.CreateObject("Nothing"); });
  r.w.attacker->TrySetNewWeapon(rifle, true);
  r.w.world.app.RunFrames(2);
  ASSERT_EQ(r.w.world.RewardedPlacements(), Strings{"AssaultRifle"});
  // The scene change destroys the fighter and the rifle while the advertisement is still open.
  // From here on r.w.attacker and rifle are dangling and must not be used.
  r.w.world.app.LoadSceneNow(2);
  // The reward pays now, with nobody left to receive it. Reaching the check below without a crash
  // is the actual result.
  r.w.world.RunThroughAdvertisement();
  EXPECT_EQ(r.w.world.app.ActiveScene().BuildIndex(), 2);
}

TEST(PlayerAttacker, WhileUnarmedFoundWeaponsAreIgnoredAndStayOnTheMap) {
  AttackerWorld w;
  Weapon* pistol = w.pickUps[WeaponType::Pistol];
  w.attacker->SetUnarmed();
  EXPECT_TRUE(w.attacker->IsUnarmed());
  w.fighter->GetTransform().SetPosition(pistol->GetTransform().Position());
  w.world.app.RunFrames(3);
  // The walk above tried the trigger; this tries the direct call, asking for the pick-up to be
  // used. Both ways must be refused while unarmed.
  w.attacker->TrySetNewWeapon(w.pickUps[WeaponType::Smg2], true);
  EXPECT_FALSE(w.attacker->IsHasWeapon());
  EXPECT_TRUE(w.log.empty());
  EXPECT_FALSE(pistol->IsPickedUp());
  EXPECT_FALSE(w.pickUps[WeaponType::Smg2]->IsPickedUp());
  EXPECT_TRUE(pistol->Trigger()->IsEnabled());

  w.attacker->SetArmed();
  // The fighter still stands on the pistol, and taking it needs a new entry into the trigger. It
  // therefore walks off and back, with frames after each move so that both the exit and the entry
  // are noticed.
  w.fighter->GetTransform().SetPosition({0, 0, 0});
  w.world.app.RunFrames(3);
  w.fighter->GetTransform().SetPosition(pistol->GetTransform().Position());
  w.world.app.RunFrames(3);
  EXPECT_EQ(w.log, Strings{"pick up Pistol"}) << "armed again, the next entry takes it";
  EXPECT_TRUE(pistol->IsPickedUp());
}

TEST(PlayerAttacker, EquipHangsTheModelsOnTheCostumeAndDepriveKeepsThemOnTheFighter) {
  AttackerWorld w;
  Kelvane::Player::Costume& costume = w.fighter->Worn();
  for (WeaponType type : ALL_TYPES) {
    SCOPED_TRACE(Kelvane::Weapons::WeaponTypeName(type));
    Weapon* model = w.attacker->ModelOf(type);
    // The pistol and the flamethrower have a place of their own on the costume; the assault rifle
    // and the five SMGs share the rifle's.
    engine::Transform* expected = type == WeaponType::Pistol         ? costume.PistolParent()
                                  : type == WeaponType::Flamethrower ? costume.FlamethrowerParent()
                                                                     : costume.AssaultRifleParent();
    EXPECT_EQ(model->GetTransform().Parent(), expected);
    EXPECT_EQ(model->GetTransform().LocalPosition(), model->HandlePositionOffset());
    EXPECT_EQ(model->GetTransform().LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(model->GetTransform().LocalScale(), engine::Vector3::One());
  }
  EXPECT_EQ(w.attacker->OwnWeapons().size(), 8u);
  // A value that matches no weapon gets the pistol's model rather than null.
  EXPECT_EQ(w.attacker->ModelOf(static_cast<WeaponType>(42)), w.attacker->ModelOf(WeaponType::Pistol));

  w.attacker->DepriveWeapons();
  // Hanging on the fighter itself, the models no longer depend on the costume, which can then be
  // destroyed without taking them along.
  for (Weapon* model : w.attacker->OwnWeapons()) EXPECT_EQ(model->GetTransform().Parent(), &w.fighter->GetTransform());
}

}  // namespace
}  // namespace attacker_test
