/*
 * Tests how a character mover deals with floors, walls, steps, slopes, edges, ceilings, triggers
 * and layers. Most tests place boxes, attach a Walker that turns a wanted velocity into one Move
 * per frame, run a number of frames and compare the feet with the place where geometry should have
 * stopped them. A few call Move or SetPosition directly to look at a single call. Expected
 * positions rest on the mover's radius of 0.5 and height of 2, with the object's position at its
 * feet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Moves its mover each frame as the player's movement does: a horizontal velocity, plus a
// vertical speed that gravity pulls down while airborne and that is held at -2 on the ground.
class Walker : public engine::Component {
 public:
  Vector3 velocity;
  float verticalSpeed = 0;
  float lowestGroundedY = 1e9f;
  // Latched by any move that ends without ground below; a test that wants to watch a later stretch
  // must clear it first.
  bool wasAirborne = false;
  engine::CollisionFlags lastFlags;

 protected:
  void FrameStep() override {
    auto* mover = GetComponent<engine::CharacterMover>();
    const float dt = App().GetTime().DeltaTime();
    // The small downward speed keeps pressing the mover onto the floor so that the next Move finds
    // ground again. The test for a negative speed lets a jump through: a positive speed set while
    // grounded takes the other branch and survives.
    if (mover->IsGrounded() && verticalSpeed < 0) verticalSpeed = -2.0f;
    else verticalSpeed -= 15.0f * dt;
    lastFlags = mover->Move((velocity + Vector3{0, verticalSpeed, 0}) * dt);
    if (!lastFlags.below) wasAirborne = true;
  }
};

class MoverTest : public PhysicsFixture {
 protected:
  Walker& Walk(engine::CharacterMover& mover, Vector3 velocity) {
    auto& walker = mover.Object().AddComponent<Walker>();
    walker.velocity = velocity;
    return walker;
  }
  Vector3 Feet(const engine::CharacterMover& mover) const { return mover.GetTransform().Position(); }
};

TEST_F(MoverTest, WalksOnAFloorAndStaysOnIt) {
  Floor();
  // Starting 0.3 above the floor makes the mover fall and land while walking; 60 frames at speed 3
  // still carry it 3 units along x.
  engine::CharacterMover& mover = Mover({0, 0.3f, 0});
  Walk(mover, {3, 0, 0});
  Frames(60);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
  EXPECT_NEAR(Feet(mover).x, 3.0f, 0.1f);
  EXPECT_NEAR(Feet(mover).z, 0.0f, 1e-4f);
  EXPECT_FALSE(mover.Flags().sides);
  EXPECT_NEAR(mover.Velocity().x, 3.0f, 1e-3f);
}

TEST_F(MoverTest, StopsAtAWall) {
  Floor();
  Box("Wall", {3.5f, 2, 0}, {1, 4, 10});  // face at x = 3
  engine::CharacterMover& mover = Mover({0, 0, 0});
  Walker& walker = Walk(mover, {4, 0, 0});
  Frames(90);
  // The face at x = 3 less the radius 0.5 gives 2.5, where 90 unhindered frames would have reached
  // x = 6. The next check has no tolerance: the mover may stop short but not enter the wall.
  EXPECT_NEAR(Feet(mover).x, 2.5f, 0.03f);
  EXPECT_LE(Feet(mover).x, 2.5f);
  EXPECT_TRUE(walker.lastFlags.sides);
  EXPECT_TRUE(walker.lastFlags.below);
  // Velocity reports the motion achieved, not the one asked for: the Walker is still requesting 4
  // along x.
  EXPECT_NEAR(mover.Velocity().x, 0.0f, 0.05f);
}

TEST_F(MoverTest, SlidesAlongAWallItWalksInto) {
  Floor();
  Box("Wall", {3.5f, 2, 0}, {1, 4, 20});
  // Only 0.1 away from touching the wall, so nearly the whole run is spent sliding.
  engine::CharacterMover& mover = Mover({2.4f, 0, 0});
  Walk(mover, {3, 0, 3});  // into the wall at 45 degrees
  Frames(60);
  EXPECT_NEAR(Feet(mover).x, 2.5f, 0.03f);
  EXPECT_NEAR(Feet(mover).z, 3.0f, 0.15f);  // the along-wall part of the move is kept
}

TEST_F(MoverTest, ClimbsStepsUpToItsStepOffsetOnly) {
  struct Case {
    const char* name;
    float stepHeight;
    bool climbs;
  };
  const Case cases[] = {{"low kerb", 0.1f, true},
                        {"just under the offset", 0.28f, true},
                        {"just over the offset", 0.36f, false},
                        {"knee high", 0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application local;
    engine::Scene& scene = local.ActiveScene();
    auto box = [&](const char* name, Vector3 center, Vector3 size) {
      GameObject& o = scene.CreateObject(name);
      o.GetTransform().SetPosition(center);
      o.AddComponent<engine::BoxCollider>(size);
    };
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Centring the box at half its height puts its top at stepHeight. A mover that is blocked
    // stops at 2 - 0.5 = 1.5, while one that climbs could get to 90 * 3 / 60 = 4.5.
    box("Step", {5, c.stepHeight * 0.5f, 0}, {6, c.stepHeight, 6});  // front face at x = 2
    GameObject& o = scene.CreateObject("Mover");
    auto& mover = o.AddComponent<engine::CharacterMover>();
    mover.SetCenter({0, 1, 0});
    mover.SetStepOffset(0.3f);
    o.AddComponent<Walker>().velocity = {3, 0, 0};
    local.RunFrames(90);
    const Vector3 feet = o.GetTransform().Position();
    if (c.climbs) {
      EXPECT_GT(feet.x, 3.5f);
      EXPECT_NEAR(feet.y, c.stepHeight, 0.03f);
      EXPECT_TRUE(mover.IsGrounded());
    } else {
      EXPECT_NEAR(feet.x, 1.5f, 0.03f);
      EXPECT_NEAR(feet.y, 0.0f, 0.03f);
    }
  }
}

TEST_F(MoverTest, WalksUpSlopesWithinTheLimitAndNotSteeperOnes) {
  struct Case {
    const char* name;
    float degrees;
    bool climbs;
  };
  // No slope limit is set in this test, so the mover's default decides; the cases place it at 40
  // degrees or more and below 60.
  const Case cases[] = {{"gentle ramp", 20, true}, {"at the limit", 40, true}, {"too steep", 60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application local;
    engine::Scene& scene = local.ActiveScene();
    GameObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>(Vector3{60, 1, 60});
    // A long slab tilted about z, rising toward +x from x = 2.
    const float a = c.degrees * engine::Mathf::DEG_TO_RAD;
    GameObject& ramp = scene.CreateObject("Ramp");
    const float length = 20, thick = 0.5f;
    // Places the lower end of the slab's top surface at (2, 0): from there the centre lies half
    // the length up the slope and half the thickness down into the slab. At 20 degrees that is
    // about (11.48, 3.18).
    ramp.GetTransform().SetPosition({2 + std::cos(a) * length * 0.5f + std::sin(a) * thick * 0.5f,
                                     std::sin(a) * length * 0.5f - std::cos(a) * thick * 0.5f, 0});
    ramp.GetTransform().SetRotation(engine::Quaternion::AngleAxis(c.degrees, {0, 0, 1}));
    ramp.AddComponent<engine::BoxCollider>(Vector3{length, thick, 10});
    GameObject& o = scene.CreateObject("Mover");
    auto& mover = o.AddComponent<engine::CharacterMover>();
    mover.SetCenter({0, 1, 0});
    o.AddComponent<Walker>().velocity = {3, 0, 0};
    local.RunFrames(120);
    const Vector3 feet = o.GetTransform().Position();
    if (c.climbs) {
      EXPECT_GT(feet.x, 4.0f);
      // A rounded bottom touches a slope beside its lowest point, so the feet hover over the
      // surface line: by about 0.5 * (1 / cos 40° - 1) = 0.15 on the steeper ramp. The tolerance
      // leaves room for that.
      EXPECT_NEAR(feet.y, (feet.x - 2) * std::tan(a), 0.6f);
    } else {
      EXPECT_LT(feet.x, 2.5f);
      EXPECT_LT(feet.y, 0.5f);
    }
  }
}

TEST_F(MoverTest, FallsOffAnEdgeAndLandsBelow) {
  Floor();
  Box("Platform", {0, 1, 0}, {6, 2, 6});  // top at y = 2, edge at x = 3
  engine::CharacterMover& mover = Mover({0, 2, 0});
  Walker& walker = Walk(mover, {3, 0, 0});
  Frames(20);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(Feet(mover).y, 2.0f, 0.03f);
  // Forgets any airborne move made while settling. After 20 frames the mover is near x = 1, still
  // on the platform, so a true value later can only come from the walk over the edge.
  walker.wasAirborne = false;
  Frames(100);
  EXPECT_TRUE(walker.wasAirborne);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
  EXPECT_GT(Feet(mover).x, 3.5f);
}

TEST_F(MoverTest, ACeilingStopsAJumpAndSetsAbove) {
  Floor();
  Box("Ceiling", {0, 3.5f, 0}, {10, 1, 10});  // underside at y = 3
  engine::CharacterMover& mover = Mover({0, 0, 0});
  engine::CollisionFlags flags = mover.Move({0, 2.0f, 0});
  EXPECT_TRUE(flags.above);
  EXPECT_FALSE(flags.below);
  // The head starts at y = 2 and meets the ceiling at y = 3, so only 1 of the 2 units asked for is
  // travelled.
  EXPECT_NEAR(Feet(mover).y, 1.0f, 0.03f);
}

TEST_F(MoverTest, AnOverlappingMoverIsPushedOutFirst) {
  Floor();
  Box("Crate", {1, 1, 0}, {1, 2, 4});  // face at x = 0.5, the mover's surface reaches x = 0.5 at 0
  engine::CharacterMover& mover = Mover({0.3f, 0, 0});
  // The request has no sideways part, so the change of x from 0.3 to about 0 comes wholly from
  // resolving the overlap.
  mover.Move({0, -0.01f, 0});
  EXPECT_LE(Feet(mover).x, 0.0f);
  EXPECT_NEAR(Feet(mover).x, 0.0f, 0.03f);
  EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
}

TEST_F(MoverTest, TeleportTakesEffectAtOnce) {
  Floor();
  engine::CharacterMover& mover = Mover({0, 0, 0});
  mover.SetPosition({10, 0, 10});
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
  EXPECT_EQ(Feet(mover), (Vector3{10, 0, 10}));
  engine::RaycastHit hit;
  ASSERT_TRUE(World().Raycast({10, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &mover);
  // No frame runs between the teleport and the ray, so the query must already see the capsule at z
  // = 10, with its surface 0.5 nearer.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(MoverTest, TriggersDoNotBlockAndOtherLayersCanBeWalkedThrough) {
  Floor();
  Box("Zone", {2, 1, 0}, {1, 2, 4}, 0, true);
  Box("Ghost", {4, 1, 0}, {1, 2, 4}, 6);
  engine::PhysicsLayers layers = World().Layers();
  layers.SetCollision(5, 6, false);
  // The matrix was edited in a local variable and counts for the world once it is handed back.
  World().SetLayers(layers);
  engine::CharacterMover& mover = Mover({0, 0, 0}, 5);
  Walk(mover, {4, 0, 0});
  Frames(120);
  // Eight units are possible in 120 frames; passing 6 means that both the zone (up to 2.5) and the
  // ghost (up to 4.5) were crossed.
  EXPECT_GT(Feet(mover).x, 6.0f);
}

TEST_F(MoverTest, ScaledMoverGrowsWithItsObject) {
  Floor();
  Box("Wall", {5.5f, 2, 0}, {1, 4, 10});  // face at x = 5
  engine::CharacterMover& mover = Mover({0, 0, 0});
  mover.GetTransform().SetLocalScale({3, 3, 3});
  Walk(mover, {4, 0, 0});
  Frames(90);
  EXPECT_NEAR(Feet(mover).x, 3.5f, 0.05f);  // radius 1.5
  EXPECT_NEAR(Feet(mover).y, 0.0f, 0.05f);
}

// The player's object pitches with the aim; its capsule must stay upright under its feet.
class PitchedMoverTest : public MoverTest, public ::testing::WithParamInterface<float> {};

TEST_P(PitchedMoverTest, StandsOnTheFloorAndJumps) {
  Floor();
  engine::CharacterMover& mover = Mover({0, 0.2f, 0});
  mover.GetTransform().SetRotation(engine::Quaternion::Euler(GetParam(), 30.0f, 0));
  Walker& walker = Walk(mover, {0, 0, 0});
  Frames(30);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
  walker.verticalSpeed = 6.0f;  // a jump
  // The Walker takes off 0.25 before each move, so the first step uses 5.75 and ten steps rise
  // about 0.77. The arc returns to the floor after some 47 frames, well within the 70 run here.
  Frames(10);
  EXPECT_FALSE(mover.IsGrounded());
  EXPECT_GT(Feet(mover).y, 0.5f);
  Frames(60);
  EXPECT_TRUE(mover.IsGrounded());
  EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Pitch, PitchedMoverTest, ::testing::Values(-60.0f, 0.0f, 60.0f));

}  // namespace
}  // namespace physics_test
