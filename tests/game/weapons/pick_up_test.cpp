/*
 * Tests a single weapon pick-up through its public calls and events: ammunition, the model's fire
 * animation, the padding of its progress mask, the ready flag and the respawn on the level clock.
 * OnePickUp builds a fresh world around one weapon, and the scene is built inside the world's
 * constructor, so the weapon is there before a test body starts. Listeners that count events,
 * together with the state of the model, trigger and sign, show what a call did. Tests that depend
 * on time run the frames themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/weapons/weapon_pick_ups.h"
#include "engine/animation/animator.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/rect_mask.h"
#include "game/weapons/firearm.h"
#include "game/weapons/firearm_animator.h"
#include "weapons_world.h"

namespace weapons_test {
namespace {

using Kelvane::Weapons::Firearm;
using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponType;

// One pick-up of `kind` at the origin, nobody near it.
struct OnePickUp {
  explicit OnePickUp(content::WeaponPickUpKind kind = {})
      : world([this, kind](engine::Scene& scene) {
          weapon = &content::BuildWeaponPickUp(scene, kind, {0, 0, 0});
        }) {}

  // The cast is unchecked, so this helper holds only for a pick-up that really is a Firearm.
  bool ModelShown() const { return static_cast<Firearm*>(weapon)->Body()->IsEnabled(); }
  bool TriggerOn() const { return weapon->Trigger()->IsEnabled(); }
  bool SignShown() const { return weapon->GetTransform().Find("Sign")->Object().ActiveSelf(); }

  Weapon* weapon = nullptr;
  // Must stay below weapon: members are initialized in declaration order, and this constructor
  // runs the callback that assigns weapon. In the other order the nullptr initializer would run
  // afterwards and wipe the pointer.
  WeaponsWorld world;
};

TEST(Weapon, OnAmoEndComesWithTheShotThatLeavesNoRound) {
  struct Case {
    const char* name;
    int startAmo;
    // One entry for each shot to fire, true where that shot must raise OnAmoEnd.
    std::vector<bool> amoEndPerShot;
  };
  // With three rounds the count goes 2, 1, 0, -1, so the third shot reports the end and so does
  // the fourth, fired with nothing left.
  const Case cases[] = {
      {"three rounds: the third shot", 3, {false, false, true, true}},
      {"one round: the first shot", 1, {true, true}},
      {"no round at all: every shot", 0, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnePickUp p;
    p.weapon->SetStartAmoCount(c.startAmo);
    p.weapon->Show();
    EXPECT_EQ(p.weapon->CurrentAmoCount(), c.startAmo) << "showing refills";
    int shots = 0;
    int amoEnds = 0;
    p.weapon->OnShoot.AddListener([&] { ++shots; });
    p.weapon->OnAmoEnd.AddListener([&] { ++amoEnds; });
    for (size_t i = 0; i < c.amoEndPerShot.size(); ++i) {
      const int before = amoEnds;
      p.weapon->Shoot();
      EXPECT_EQ(shots, static_cast<int>(i + 1));
      EXPECT_EQ(amoEnds - before, c.amoEndPerShot[i] ? 1 : 0) << "shot " << i + 1;
    }
    // The count is not held at zero: three rounds and four shots leave -1, no rounds and two shots
    // leave -2.
    EXPECT_EQ(p.weapon->CurrentAmoCount(), c.startAmo - static_cast<int>(c.amoEndPerShot.size()));
    // One call restores the start count from below zero, for example from -1 to 3; it does not add
    // a single round.
    p.weapon->AddAmo();
    EXPECT_EQ(p.weapon->CurrentAmoCount(), c.startAmo);
  }
}

TEST(Firearm, EveryShotPlaysTheModelsFireStateFromItsStart) {
  OnePickUp p;
  auto* firearm = static_cast<Firearm*>(p.weapon);
  engine::Animator* animator = firearm->GetAnimator()->GetAnimator();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
  firearm->Show();
  firearm->Shoot();
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Fire"));
  // Moves the clip forward, so that the second shot has a position to jump back from.
  p.world.app.RunFrames(3);
  const float partway = animator->GetCurrentStateInfo(0).normalizedTime;
  EXPECT_GT(partway, 0.0f);
  firearm->Shoot();
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Fire"));
  EXPECT_LT(animator->GetCurrentStateInfo(0).normalizedTime, partway) << "a shot restarts the clip";
}

TEST(PickupableWeapon, TheProgressMaskMovesOnlyItsTopPadding) {
  constexpr float MIN = 20;
  constexpr float MAX = 80;
  enum class Step { Start, Progress, Stop };
  struct Case {
    const char* name;
    bool isFree;
    Step step;
    float normalizedTime;
    float expectedTop;
  };
  // Differs from both MIN and MAX, so a call that left the padding alone can be told from one that
  // wrote either end.
  const float untouched = 7;  // the top padding before the call
  // Progress maps 0 to MIN and 1 to MAX after clamping: 0.5 gives 20 + 0.5 * 60 = 50, and 1.7
  // counts as 1 and gives 80.
  const Case cases[] = {
      {"paid: start of a stay", false, Step::Start, 0, MIN},
      {"paid: halfway", false, Step::Progress, 0.5f, 50},
      {"paid: past the end is clamped", false, Step::Progress, 1.7f, MAX},
      {"paid: before the start is clamped", false, Step::Progress, -1, MIN},
      {"paid: stop", false, Step::Stop, 0, MAX},
      {"free: start does nothing", true, Step::Start, 0, untouched},
      {"free: progress does nothing", true, Step::Progress, 0.5f, untouched},
      {"free: stop still resets", true, Step::Stop, 0, MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnePickUp p({WeaponType::Pistol, c.isFree, false});
    p.weapon->SetMaskValues(MIN, MAX);
    engine::RectMask* mask = p.weapon->ViewMask();
    ASSERT_NE(mask, nullptr);
    // Three different values for the other sides, so that disturbing or swapping them would fail
    // the comparison.
    mask->SetPadding(1, 2, 3, untouched);
    switch (c.step) {
      case Step::Start: p.weapon->StartProcessGettingReward(); break;
      case Step::Progress: p.weapon->ProcessGettingReward(c.normalizedTime); break;
      case Step::Stop: p.weapon->StopProcessGettingReward(); break;
    }
    EXPECT_EQ(mask->GetPadding(), (engine::RectMask::Padding{1, 2, 3, c.expectedTop}));
  }
}

TEST(PickupableWeapon, RewardAndWaitingOnlyMoveTheReadyFlag) {
  OnePickUp p({WeaponType::Smg2, false, false});
  EXPECT_FALSE(p.weapon->IsFreeReward());
  EXPECT_FALSE(p.weapon->IsReadyForPickUp());
  // No finder is in this scene to act on the flag, so the weapon becomes ready but stays on the
  // map.
  p.weapon->GetReward();
  EXPECT_TRUE(p.weapon->IsReadyForPickUp());
  EXPECT_FALSE(p.weapon->IsPickedUp());
  EXPECT_TRUE(p.ModelShown());
  p.weapon->NeedWaitingForPickUp();
  EXPECT_FALSE(p.weapon->IsReadyForPickUp());
}

TEST(PickupableWeapon, ATakenPickUpComesBackOnTheFirstFrameStrictlyAfterItsDelay) {
  struct Case {
    const char* name;
    float delay;
  };
  // Both delays are whole numbers of frames, 960 for 15 s and 128 for 2 s, so a frame can land
  // exactly on the respawn time, well within the limit of 2000 frames.
  const Case cases[] = {{"the default 15 s", Kelvane::Weapons::PickupableWeapon::DEFAULT_RESPAWN_DELAY}, {"2 s", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnePickUp p;
    p.weapon->SetRespawnDelay(c.delay);
    // Moves the clock on before the pick-up, so a respawn time that ignored the moment of taking
    // would differ.
    p.world.app.RunFrames(5);
    int picks = 0;
    int spawns = 0;
    p.weapon->OnPickUp.AddListener([&] { ++picks; });
    p.weapon->OnSpawn.AddListener([&] { ++spawns; });

    const double takenAt = p.world.Now();
    p.weapon->PickUp();
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(p.weapon->IsPickedUp());
    EXPECT_FALSE(p.TriggerOn()) << "nobody can find it any more";
    EXPECT_FALSE(p.ModelShown());
    EXPECT_FALSE(p.SignShown());
    EXPECT_DOUBLE_EQ(p.weapon->ReSpawnTime(), takenAt + c.delay);

    // Frames are exactly 1/64 s: one lands on the respawn time itself, and is not later than it.
    ASSERT_TRUE(p.world.RunUntil([&] { return p.world.Now() >= p.weapon->ReSpawnTime(); }, 2000));
    ASSERT_DOUBLE_EQ(p.world.Now(), p.weapon->ReSpawnTime());
    EXPECT_TRUE(p.weapon->IsPickedUp());
    EXPECT_EQ(spawns, 0);
    p.world.app.RunFrames(1);
    EXPECT_FALSE(p.weapon->IsPickedUp());
    EXPECT_EQ(spawns, 1);
    EXPECT_TRUE(p.TriggerOn());
    EXPECT_TRUE(p.ModelShown());
    EXPECT_TRUE(p.SignShown());
    EXPECT_EQ(p.weapon->CurrentAmoCount(), p.weapon->StartAmoCount()) << "back with full ammunition";
    p.world.app.RunFrames(10);
    EXPECT_EQ(spawns, 1);
  }
}

TEST(PickupableWeapon, TheLevelClockStandsStillWhileTheGameIsFrozen) {
  OnePickUp p;
  p.weapon->SetRespawnDelay(1);
  p.weapon->PickUp();
  p.world.app.GetTime().SetTimeScale(0);
  // Frames still run at time scale 0, but the level clock gains nothing, so three seconds of them
  // do not use up the one-second delay.
  p.world.app.RunSeconds(3);
  EXPECT_TRUE(p.weapon->IsPickedUp());
  p.world.app.GetTime().SetTimeScale(1);
  // The whole delay is still to come after the freeze; the extra 0.1 s gets past the strict
  // comparison.
  p.world.app.RunSeconds(1.1);
  EXPECT_FALSE(p.weapon->IsPickedUp());
}

}  // namespace
}  // namespace weapons_test
