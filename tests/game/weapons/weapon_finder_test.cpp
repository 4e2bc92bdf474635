/*
 * Tests how a fighter's WeaponFinder turns contact with a pick-up into a weapon in the fighter's
 * hands. FinderWorld starts the fighter far off and records each find; the tests then teleport it
 * and run frames so that the physics reports the contact. A free pick-up is taken on entry, while
 * a paid one becomes the finder's waiting weapon and is taken once its reward is given, by the
 * stay timer or by the test itself. The recorded finds, the pick-up and the attacker must then
 * agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/weapons/bomb_pick_up.h"
#include "content/weapons/weapon_pick_ups.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/rect_mask.h"
#include "game/weapons/bomb.h"
#include "game/weapons/firearm.h"
#include "weapons_world.h"

namespace weapons_test {
namespace {

using Kelvane::Weapons::Firearm;
using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponFinder;
using Kelvane::Weapons::WeaponType;

// The pick-ups stand at z = 0, so a fighter here is out of reach of their triggers.
const engine::Vector3 AWAY{0, 0, -20};

// A fighter far from the pick-ups the test places, its finder's finds written down.
struct FinderWorld {
  explicit FinderWorld(std::function<void(engine::Scene&)> place, FighterOptions options = {})
      : world([this, place, options](engine::Scene& scene) {
          fighter = &BuildFighter(scene, "Runner", AWAY, options);
          if (place) place(scene);
        }) {
    finder = fighter->GetComponent<WeaponFinder>();
    // Hooked up before the first frame runs, so no find can be missed. The flag is checked on each
    // find, so a false one fails whichever test is using this world.
    finder->OnWeaponFound.AddListener([this](Weapon* weapon, bool isPickedUp) {
      found.push_back(weapon);
      EXPECT_TRUE(isPickedUp);
    });
    // Lets the physics see the fighter away from the pick-ups first, so that a later move counts
    // as an entry.
    world.app.RunFrames(2);
  }
  // Puts the fighter at `position` and runs frames until the physics has seen it there.
  void WalkTo(engine::Vector3 position, int frames = 3) {
    fighter->GetTransform().SetPosition(position);
    world.app.RunFrames(frames);
  }
  Kelvane::Player::PlayerAttacker& Attacker() { return *fighter->attacker; }

  TestOwner* fighter = nullptr;
  WeaponFinder* finder = nullptr;
  std::vector<Weapon*> found;
  // Kept last, so that fighter and found are already initialized when this constructor runs the
  // callback that writes fighter.
  WeaponsWorld world;
};

bool Shown(const Weapon& weapon) { return static_cast<const Firearm&>(weapon).Body()->IsEnabled(); }

TEST(WeaponFinder, AFreePickUpIsTakenOnEntryAndComesBackFifteenSecondsLater) {
  Weapon* pickUp = nullptr;
  FinderWorld w([&](engine::Scene& scene) {
    pickUp = &content::BuildWeaponPickUp(scene, {WeaponType::Pistol, true, false}, {0, 0, 0});
  });
  int taken = 0;
  pickUp->OnPickUp.AddListener([&] { ++taken; });
  ASSERT_FALSE(w.Attacker().IsHasWeapon());

  w.fighter->GetTransform().SetPosition({0, 0, 0});
  // Stops at the first frame with a find, so the checks below see the state the report itself left
  // behind.
  ASSERT_TRUE(w.world.RunUntil([&] { return !w.found.empty(); }, 10));
  // Found, handed to the attacker and taken off the map within the same physics report.
  EXPECT_EQ(w.found, std::vector<Weapon*>{pickUp});
  EXPECT_TRUE(pickUp->IsPickedUp());
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(Shown(*pickUp));
  EXPECT_FALSE(pickUp->Trigger()->IsEnabled());
  ASSERT_TRUE(w.Attacker().IsHasWeapon());
  EXPECT_EQ(w.Attacker().CurrentWeaponType(), WeaponType::Pistol);
  EXPECT_NE(w.Attacker().CurrentWeapon(), pickUp) << "the fighter shows its own model";
  EXPECT_EQ(w.finder->CurrentWaitingWeapon(), nullptr);

  // The fighter leaves before the respawn, so that the trigger coming back on cannot cause a
  // second find; the last check counts on this.
  w.WalkTo(AWAY);
  const double back = pickUp->ReSpawnTime();
  // Walking away has already used a few frames, about 0.05 s for three of them, hence the
  // tolerance.
  EXPECT_NEAR(back - w.world.Now(), 15.0, 0.2);
  // Stops 0.1 s before the respawn time; the next run ends about 0.1 s after it, so the two checks
  // bracket the moment.
  w.world.app.RunSeconds(back - w.world.Now() - 0.1);
  EXPECT_TRUE(pickUp->IsPickedUp());
  w.world.app.RunSeconds(0.2);
  EXPECT_FALSE(pickUp->IsPickedUp());
  EXPECT_TRUE(Shown(*pickUp));
  EXPECT_TRUE(pickUp->Trigger()->IsEnabled());
  EXPECT_EQ(w.found.size(), 1u);
}

TEST(WeaponFinder, APaidPickUpIsHandedOutOnlyAfterACompleteStay) {
  struct Case {
    const char* name;
    double firstStay;  // seconds inside before leaving
    bool handedOnFirstStay;
  };
  const Case cases[] = {
      {"left after 4 s of 5: nothing, and a new stay starts over", 4.0, false},
      {"stayed past 5 s: handed out", 5.2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Weapon* pickUp = nullptr;
    FighterOptions options;
    options.withStayTimer = true;
    FinderWorld w(
        [&](engine::Scene& scene) {
          pickUp = &content::BuildWeaponPickUp(scene, {WeaponType::Smg4, false, false}, {0, 0, 0});
        },
        options);
    engine::RectMask* mask = pickUp->ViewMask();
    // Only one frame, so that little of the stay passes uncounted before the loop below catches
    // the entry.
    w.WalkTo({0, 0, 0}, 1);
    ASSERT_TRUE(w.world.RunUntil([&] { return w.finder->CurrentWaitingWeapon() == pickUp; }, 10));
    w.world.app.RunSeconds(2.5);
    // 2.5 s is half of the 5 s stay, so the padding should be midway between its ends, give or
    // take the few frames around the entry.
    EXPECT_NEAR(mask->GetPadding().top, (content::PICK_UP_MASK_MIN + content::PICK_UP_MASK_MAX) / 2, 3.0f)
        << "the sign fills during the stay";
    // 2.5 s are already spent, so the cases run another 1.5 s and 2.7 s.
    w.world.app.RunSeconds(c.firstStay - 2.5);
    EXPECT_EQ(w.found.empty(), !c.handedOnFirstStay);
    EXPECT_EQ(w.Attacker().IsHasWeapon(), c.handedOnFirstStay);
    EXPECT_EQ(pickUp->IsPickedUp(), c.handedOnFirstStay);
    EXPECT_FALSE(pickUp->IsReadyForPickUp()) << "the finder clears the flag when it hands the weapon on";
    w.WalkTo(AWAY);
    // Holds in both cases: the mask goes back to its maximum whether the stay was broken off or
    // completed.
    EXPECT_FLOAT_EQ(mask->GetPadding().top, content::PICK_UP_MASK_MAX);
    if (c.handedOnFirstStay) continue;

    // Coming back: a whole new stay of 5 s.
    w.WalkTo({0, 0, 0}, 1);
    // 4.8 s would be more than enough if the earlier 4 s still counted. The next 0.4 s bring the
    // new stay to 5.2 s and complete it.
    w.world.app.RunSeconds(4.8);
    EXPECT_TRUE(w.found.empty());
    w.world.app.RunSeconds(0.4);
    EXPECT_EQ(w.found, std::vector<Weapon*>{pickUp});
    EXPECT_TRUE(pickUp->IsPickedUp());
  }
}

TEST(WeaponFinder, WaitsOnlyForTheLastPaidPickUpEntered) {
  Weapon* first = nullptr;
  Weapon* second = nullptr;
  FinderWorld w([&](engine::Scene& scene) {
    first = &content::BuildWeaponPickUp(scene, {WeaponType::Flamethrower, false, false}, {0, 0, 0});
    second = &content::BuildWeaponPickUp(scene, {WeaponType::Smg2, false, false}, {6, 0, 0});
  });
  // This fighter has no stay timer, so the test decides through GetReward when a pick-up becomes
  // ready.
  w.WalkTo({0, 0, 0});
  EXPECT_EQ(w.finder->CurrentWaitingWeapon(), first);
  w.WalkTo({6, 0, 0});
  EXPECT_EQ(w.finder->CurrentWaitingWeapon(), second);
  w.WalkTo(AWAY);
  EXPECT_EQ(w.finder->CurrentWaitingWeapon(), second) << "leaving does not forget it";

  // The finder no longer waits for the first pick-up, so making it ready hands nothing over.
  first->GetReward();
  w.world.app.RunFrames(3);
  EXPECT_TRUE(w.found.empty());
  EXPECT_FALSE(first->IsPickedUp());
  // The fighter is still away: the finder acts on the ready flag of the weapon it waits for, and
  // needs no contact at that moment.
  second->GetReward();
  w.world.app.RunFrames(1);
  EXPECT_EQ(w.found, std::vector<Weapon*>{second});
  EXPECT_EQ(w.finder->CurrentWaitingWeapon(), nullptr);
  EXPECT_EQ(w.Attacker().CurrentWeaponType(), WeaponType::Smg2);
}

TEST(WeaponFinder, PassesTheBombByAndIgnoresOtherVolumes) {
  Kelvane::Weapons::Bomb* bomb = nullptr;
  for (bool isFree : {true, false}) {
    SCOPED_TRACE(isFree ? "free bomb" : "paid bomb");
    FinderWorld w([&](engine::Scene& scene) {
      bomb = &content::BuildBomb(scene, {0, 0, 0}, {isFree, nullptr, nullptr});
      // A bare trigger on the trigger layer with no weapon on it, to show that entering a volume
      // is not enough to start a wait.
      engine::GameObject& zone = scene.CreateObject("PlainVolume");
      zone.SetLayer(content::Layers::TRIGGER);
      zone.GetTransform().SetPosition({6, 0, 0});
      zone.AddComponent<engine::SphereCollider>(1.5f).SetTrigger(true);
    });
    w.WalkTo({0, 0, 0});
    // Matters for the paid bomb: had the finder been waiting for it, this reward would make it
    // hand the bomb over.
    bomb->GetReward();
    w.world.app.RunFrames(2);
    w.WalkTo({6, 0, 0});
    EXPECT_TRUE(w.found.empty());
    EXPECT_EQ(w.finder->CurrentWaitingWeapon(), nullptr);
  }
}

TEST(WeaponFinder, TwoFightersEnteringAFreePickUpInOneStepLeaveItToTheFirst) {
  Weapon* pickUp = nullptr;
  TestOwner* second = nullptr;
  FinderWorld w([&](engine::Scene& scene) {
    pickUp = &content::BuildWeaponPickUp(scene, {WeaponType::AssaultRifle, true, false}, {0, 0, 0});
    FighterOptions bot;
    bot.isMain = false;
    second = &BuildFighter(scene, "Second", {5, 0, -20}, bot);
  });
  int taken = 0;
  pickUp->OnPickUp.AddListener([&] { ++taken; });
  // Both fighters are moved before any frame runs, so one physics step sees both entries. The
  // first one reported takes the pick-up and the other gets nothing.
  w.fighter->GetTransform().SetPosition({0.3f, 0, 0});
  second->GetTransform().SetPosition({-0.3f, 0, 0});
  w.world.app.RunFrames(3);
  EXPECT_EQ(taken, 1);
  // Which fighter wins is left open, since it depends on the order in which the contacts are
  // reported.
  EXPECT_NE(w.Attacker().IsHasWeapon(), second->attacker->IsHasWeapon()) << "exactly one of them has it";
}

}  // namespace
}  // namespace weapons_test
