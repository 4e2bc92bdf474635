#include "drones_fixture.h"

#include <cmath>

namespace drones_test {
namespace {

// Enemies enter the volume one after another; the volley goes to the nearest, and of equally near
// ones to the one that entered first.
TEST(PlayerDronesController, DronesShootTheNearestEnemyAndOnTiesTheOneThatEnteredFirst) {
  struct Entry {
    int enemy;
    Vector3 offset;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    int shot;
  };
  const Case cases[] = {
      {"tie: the east one entered first", {{0, {3, 0, 0}}, {1, {-3, 0, 0}}}, 0},
      {"tie: the west one entered first", {{1, {-3, 0, 0}}, {0, {3, 0, 0}}}, 1},
      {"tie on the z axis", {{2, {0, 0, -3}}, {0, {0, 0, 3}}, {1, {3, 0, 0}}}, 2},
      {"a nearer one that entered later", {{0, {3, 0, 0}}, {1, {-3, 0, 0}}, {2, {0, 0, 2}}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DroneWorld w;
    Drone& drone = w.Grant(false);
    for (const Entry& e : c.entries) w.Bring(e.enemy, e.offset);
    ASSERT_EQ(w.finder->Targets().size(), c.entries.size());
    w.hits.clear();
    w.app.RunSeconds(1);
    ASSERT_FALSE(w.hits.empty());
    for (const DroneWorld::Hit& hit : w.hits) {
      EXPECT_EQ(hit.target, w.enemies[static_cast<size_t>(c.shot)]);
      EXPECT_EQ(hit.dealer, "You") << "credited to the player";
    }
    EXPECT_EQ(drone.CurrentAttackTarget(), &w.enemies[static_cast<size_t>(c.shot)]->Object());
  }
}

// Every living drone fires a bolt; the damage counts every listed drone, the dying ones too.
TEST(PlayerDronesController, AVolleyWithOneLivingAndOneDyingDroneDealsTwiceTheDamage) {
  DroneWorld w;
  Drone& first = w.Grant(false);
  Drone& second = w.Grant(true);
  w.Bring(0, {3, 0, 0});
  w.app.RunSeconds(0.6);
  first.SetTimeToAutoDie(first.CurrentLifeTime() + 0.1f);
  second.SetTimeToAutoDie(second.CurrentLifeTime() + 0.6f);
  w.hits.clear();
  const float before = w.enemies[0]->CurrentHealth();
  w.app.RunSeconds(3);

  int oneLivingOneDying = 0, onlyDying = 0;
  for (size_t i = 0; i < w.hits.size(); ++i) {
    const DroneWorld::Hit& hit = w.hits[i];
    SCOPED_TRACE(testing::Message() << "volley at " << hit.time << " with " << hit.living << " of " << hit.listed);
    EXPECT_FLOAT_EQ(hit.damage, 0.1f * static_cast<float>(hit.listed));
    EXPECT_EQ(hit.bolts, hit.living) << "only the living fire";
    if (hit.listed == 2 && hit.living == 1) ++oneLivingOneDying;
    if (hit.listed == 1 && hit.living == 0) ++onlyDying;
    if (i > 0) {
      const double gap = hit.time - w.hits[i - 1].time;
      EXPECT_GT(gap, 0.25);
      EXPECT_LT(gap, 0.25 + 1.5 / 60) << "on the first frame after the delay";
    }
  }
  EXPECT_GE(oneLivingOneDying, 2) << "2 × 0.1 while the first drone dies";
  EXPECT_GE(onlyDying, 2) << "a dying drone's last second still deals damage, without a shot";
  EXPECT_EQ(w.controller->DronesCount(), 0);
  float dealt = 0;
  for (const DroneWorld::Hit& hit : w.hits) dealt += hit.damage;
  EXPECT_NEAR(before - w.enemies[0]->CurrentHealth(), dealt, 1e-4f) << "straight on the target's health";
}

TEST(PlayerDronesController, DronesAttackWhileTheVolumeListsATargetAndStopWhenTheLastOneDies) {
  DroneWorld w;
  Drone& early = w.Grant(false);
  EXPECT_FALSE(early.IsAttack());
  w.Bring(0, {3, 0, 0});
  EXPECT_TRUE(early.IsAttack()) << "the first target turns every drone to attack";
  w.app.RunFrames(5);
  // Drones turn level toward their target; the muzzle aims at its chest.
  const Vector3 toTarget = w.enemies[0]->GetTransform().Position() - early.GetTransform().Position();
  EXPECT_GT(Vector3::Dot(early.GetTransform().Forward(), Vector3{toTarget.x, 0, toTarget.z}.Normalized()), 0.99f);
  EXPECT_NEAR(early.GetTransform().Forward().y, 0, 1e-4f);

  // A drone granted meanwhile fires but does not turn until the next first target.
  Drone& late = w.Grant(true);
  EXPECT_FALSE(late.IsAttack());
  w.hits.clear();
  w.app.RunSeconds(0.6);
  ASSERT_FALSE(w.hits.empty());
  EXPECT_EQ(w.hits.back().bolts, 2);

  // The target dies: the volume drops it at once and, with no other, every drone stops.
  w.enemies[0]->TryTakeDamage(*w.info, 1000);
  EXPECT_FALSE(w.finder->IsHasTargets());
  EXPECT_FALSE(early.IsAttack());
  EXPECT_EQ(early.CurrentAttackTarget(), nullptr);
  w.hits.clear();
  w.app.RunSeconds(0.6);
  EXPECT_TRUE(w.hits.empty()) << "no volleys without targets";

  w.Bring(1, {0, 0, 3});
  EXPECT_TRUE(early.IsAttack());
  EXPECT_TRUE(late.IsAttack());
  // Leaving the volume ends the attack the same way.
  w.SendAway(1);
  EXPECT_FALSE(w.finder->IsHasTargets());
  EXPECT_FALSE(late.IsAttack());
}

TEST(DronesTargetFinder, ThePlayerIsNeverATargetAndAHealthEnteringTwiceIsListedTwice) {
  DroneWorld w;
  int found = 0, empty = 0;
  w.finder->OnFindFirstTarget.AddListener([&] { ++found; });
  w.finder->OnEmpty.AddListener([&] { ++empty; });
  w.app.RunFrames(3);
  EXPECT_FALSE(w.finder->IsHasTargets()) << "the player stands inside its own volume";
  // The volume is part of the player's body, so even without its health set it never lists the player.
  w.finder->SetPlayerHealth(nullptr);
  auto* volume = w.finder->GetComponent<engine::SphereCollider>();
  volume->SetEnabled(false);
  w.app.RunFrames(2);
  volume->SetEnabled(true);
  w.app.RunFrames(2);
  EXPECT_FALSE(w.finder->IsHasTargets());
  EXPECT_EQ(found, 0);

  w.Bring(0, {2, 0, 0});
  w.SendAway(0);
  w.Bring(0, {2, 0, 0});
  w.Bring(1, {-2, 0, 0});
  EXPECT_EQ(found, 2);
  EXPECT_EQ(empty, 1);
  ASSERT_EQ(w.finder->Targets().size(), 2u);
  // A death drops the health however often it is listed; the last one empties the list.
  w.enemies[1]->TryTakeDamage(*w.info, 1000);
  EXPECT_EQ(w.finder->Targets(), std::vector<Health*>{w.enemies[0]});
  w.finder->SetEnabled(false);
  EXPECT_FALSE(w.finder->IsHasTargets());
  EXPECT_EQ(empty, 2) << "disabling empties the list, raising OnEmpty once";
}

}  // namespace
TEST(PlayerDronesController, VolleysComeOnTheFirstFrameMoreThanTheDelayApartAtThirtyAndSixtyFps) {
  struct Case {
    int fps;
    int framesApart;  // 0.25 s is 7.5 frames at 30 fps, exactly 15 at 60
  };
  for (const Case& c : {Case{30, 8}, Case{60, 16}}) {
    SCOPED_TRACE(c.fps);
    DroneWorld w;
    w.app.GetTime().SetTargetFrameRate(c.fps);
    w.Grant(false);
    w.Bring(0, {3, 0, 0});
    w.hits.clear();
    w.app.RunFrames(3 * c.fps);
    ASSERT_GE(w.hits.size(), 3u);
    for (size_t i = 1; i < w.hits.size(); ++i)
      EXPECT_EQ(engine::Time::ToTicks(w.hits[i].time - w.hits[i - 1].time),
                engine::Time::TICKS_PER_SECOND * c.framesApart / c.fps);
  }
}

}  // namespace drones_test
