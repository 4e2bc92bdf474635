/*
 * Drives a bot's mover directly: where its random points fall, when it counts as moving, and how
 * stopping and starting act on the agent. The bots come from AddBot without a costume zone, weapon
 * or enemy, which leaves the tests to give the movement orders themselves. The last test covers
 * the list of costume zones, including indexes off the list and a zone that has been destroyed.
 */
#include <gtest/gtest.h>

#include "bots_world.h"
#include "engine/navigation/nav_mesh.h"

namespace {

using bots_test::Bot;
using bots_test::BotsWorld;
using bots_test::FlatDistance;
using bots_test::Placement;

TEST(FakePlayerMover, RandomPointsLieOnTheMeshWithinTheRoamingArea) {
  struct Case {
    const char* name;
    engine::Vector3 centre;
    float radius;
    // Off the mesh by more than the radius: every point is the centre.
    bool onlyCentre;
  };
  // The floor reaches 30 units from the origin on each side. An area of 6 round 27 therefore
  // extends to 33, past the walls, while one round 200 touches no floor at all.
  const Case cases[] = {
      {"round the origin", {0, 0, 0}, 10, false},
      {"a small area round a flag", {-18, 0, 12}, 4, false},
      {"an area cut by the walls", {27, 0, 27}, 6, false},
      {"an area far off the mesh", {200, 0, 200}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    BotsWorld world([&](engine::Scene& scene, BotsWorld& w) { bot = w.AddBot(scene, Placement("Bot", {0, 0, -20})); });
    bot.mover->SetMovementCenter(c.centre);
    bot.mover->SetMovementRadius(c.radius);
    int onMesh = 0;
    for (int i = 0; i < 400; ++i) {
      // The centre doubles as the fallback, so a point equal to it is taken as a failed search and
      // not as a point found on the mesh.
      const engine::Vector3 p = bot.mover->TryGetRandomPoint();
      // A random point of the sphere with no mesh within the radius (beyond the walls, deep
      // below the floor) gives the centre.
      if (p == c.centre) continue;
      ++onMesh;
      // The extra 0.3 is slack for the move from the random point onto the mesh.
      EXPECT_LE(FlatDistance(p, c.centre), c.radius + 0.3f);
      EXPECT_TRUE(engine::NavMesh::SamplePosition(p, 0.3f).has_value()) << "on the mesh";
    }
    if (c.onlyCentre) EXPECT_EQ(onMesh, 0);
    else EXPECT_GT(onMesh, 300);
  }
}

TEST(FakePlayerMover, ByDefaultBotsRoamTheMiddleAndHeadForTheCentreWhenNoMeshIsNear) {
  Bot bot;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) { bot = w.AddBot(scene, Placement("Bot", {0, 0, -20})); });
  EXPECT_EQ(bot.mover->MovementCenter(), engine::Vector3::Zero());
  EXPECT_EQ(bot.mover->MovementRadius(), Kelvane::Player::Fake::FakePlayerMover::DEFAULT_MOVEMENT_RADIUS);
  int origin = 0;
  for (int i = 0; i < 400; ++i) {
    const engine::Vector3 p = bot.mover->TryGetRandomPoint();
    // The bot stands 20 from the origin, so an area of 10 round the bot itself would lie almost
    // wholly outside this limit.
    EXPECT_LE(FlatDistance(p, {0, 0, 0}), 10.3f) << "round the origin, not round the bot";
    if (p == engine::Vector3::Zero()) ++origin;
  }
  EXPECT_LT(origin, 20);
  // Too small a search to reach the floor from most points of the sphere.
  bot.mover->SetMovementRadius(0.1f);
  // Five units above the floor with a search of 0.1, no draw can find the mesh, so the centre
  // comes back as it was set, height included.
  bot.mover->SetMovementCenter({0, 5, 0});
  EXPECT_EQ(bot.mover->TryGetRandomPoint(), (engine::Vector3{0, 5, 0}));
}

TEST(FakePlayerMover, MovementStateFollowsTheAgent) {
  Bot bot;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) { bot = w.AddBot(scene, Placement("Bot", {0, 0, -20})); });
  EXPECT_FALSE(bot.mover->IsProcessMovement()) << "no path";
  bot.mover->MoveTo({0, 0, 10});
  // Checked before any frame has run: the bot must count as moving from the call itself, or a
  // caller asking at once would take it for arrived.
  EXPECT_TRUE(bot.mover->IsProcessMovement()) << "a path being computed or long";
  world.app.RunSeconds(1);
  EXPECT_TRUE(bot.mover->IsProcessMovement());
  EXPECT_GT(bot.Position().z, -19.0f) << "walking";

  bot.mover->StopMove();
  EXPECT_FALSE(bot.agent->IsEnabled());
  EXPECT_FALSE(bot.mover->IsProcessMovement()) << "false with the agent off";
  const engine::Vector3 stood = bot.Position();
  // The order is given while the agent is off and must have no effect on the bot's position.
  bot.mover->MoveTo({0, 0, 10});
  world.app.RunSeconds(0.5);
  EXPECT_LT(FlatDistance(bot.Position(), stood), 0.01f) << "an agent that is off goes nowhere";

  bot.mover->StartMove();
  EXPECT_TRUE(bot.agent->IsEnabled());
  EXPECT_FALSE(bot.agent->IsStopped());
  // The destination is given again once the agent is on, and the bot then has 15 seconds to get
  // there.
  bot.mover->MoveTo({0, 0, 10});
  ASSERT_TRUE(world.RunUntil([&] { return !bot.mover->IsProcessMovement(); }, 60 * 15));
  // Movement ends at the arrival distance and not at the exact point, so the bot may stop short by
  // MinRemainingDistance.
  EXPECT_LE(FlatDistance(bot.Position(), {0, 0, 10}), bot.mover->MinRemainingDistance() + 0.05f)
      << "arrived counts from the arrival distance";
}

TEST(PlayerCostumesGiversHolder, CountsZonesAndGivesTheirPositions) {
  Kelvane::Player::CostumeGiver* gone = nullptr;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    w.AddZone(scene, content::CostumeZoneKind::Free, {-5, 0, 3});
    gone = &w.AddZone(scene, content::CostumeZoneKind::Paid, {7, 0, -2});
  });
  auto& zones = *world.zones;
  EXPECT_EQ(zones.GetCostumesCount(), 2);
  EXPECT_EQ(zones.GetCostumePosition(0), (engine::Vector3{-5, 0, 3}));
  EXPECT_EQ(zones.GetCostumePosition(1), (engine::Vector3{7, 0, -2}));
  // The list holds two zones, so 2 is the first index past its end; it reads as the origin, as
  // does a negative one.
  EXPECT_EQ(zones.GetCostumePosition(2), engine::Vector3::Zero()) << "off the list";
  EXPECT_EQ(zones.GetCostumePosition(-1), engine::Vector3::Zero());
  gone->Object().Destroy();
  // The destroyed zone is looked up only after a frame has run, by which time it must be gone from
  // the list.
  world.app.RunFrames(1);
  EXPECT_EQ(zones.GetCostumePosition(1), engine::Vector3::Zero()) << "a zone gone reads as the origin";
  EXPECT_EQ(zones.CostumeGivers().size(), 1u);
}

}  // namespace
