/*
 * Checks jumping, falling and the ground check with a character stepped frame by frame. In a frame
 * the driver jumps or falls by the previous ground result, then applies gravity, checks the ground
 * again and moves, so a change of ground state acts one frame later. The tests watch the vertical
 * velocity, the feet, the animator flags and the level clock. The last tests call the ground
 * checker directly to find the edges of its test sphere.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "movement_fixture.h"

namespace movement_test {
namespace {

// The request can only be set once grounded, because the driver clears it on frames that start in
// the air. The loop stops after 240 frames, and the -1 start values then make the asserts fail
// instead of comparing times that were never taken.
TEST_F(MovementFixture, AJumpRequestedOnLandingIsCarriedOutWhenTheHalfSecondWaitEnds) {
  Floor();
  Character({0, 1.5f, 0});
  double landedAt = -1;
  double jumpedAt = -1;
  for (int i = 0; i < 240 && jumpedAt < 0; ++i) {
    Frames(1);
    if (landedAt < 0 && ground->IsGrounded()) {
      landedAt = Now();
      driver->jumpRequested = true;  // pressed right after landing, and kept while on the ground
    } else if (landedAt >= 0 && jump->VerticalVelocity() > 0) {
      jumpedAt = Now();
    }
  }
  ASSERT_GE(landedAt, 0);
  ASSERT_GE(jumpedAt, 0);
  EXPECT_GE(jumpedAt - landedAt, 0.5 - 1e-4);
  // State is seen only once per frame, so the measured wait may run over by up to 2.5 frames,
  // about 0.04 s.
  EXPECT_LE(jumpedAt - landedAt, 0.5 + 2.5 * FRAME);
  EXPECT_FLOAT_EQ(driver->velocityAfterTryJump, 6.0f) << "sqrt(1.2 × 2 × 15)";
  EXPECT_TRUE(animatorEngine->GetBool(PlayerAnimator::IS_JUMP));
}

// A start at 6 against a gravity of 15 gives 0.4 s up and 0.4 s down, so 120 frames (2 s) hold the
// whole flight.
TEST_F(MovementFixture, AJumpRisesToTheJumpHeightAndLandsAgain) {
  StandingCharacter();
  driver->jumpRequested = true;
  float highest = 0;
  bool left = false;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // One impulse only: a request still held re-applies it while the ground check sees the floor.
    if (jump->VerticalVelocity() > 0) driver->jumpRequested = false;
    highest = std::max(highest, Feet().y);
    // Remembers that the ground was left at some time; without it, a character that never jumped
    // would still pass the final grounded check.
    left = left || !ground->IsGrounded();
  }
  EXPECT_TRUE(left);
  EXPECT_NEAR(highest, 1.2f, 0.1f);
  EXPECT_TRUE(ground->IsGrounded());
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
}

// The two readings come from different points of the frame: the driver records its value before
// gravity, while the jump vector is read after it, at -2 - 0.25 = -2.25.
TEST_F(MovementFixture, OnTheGroundTheVerticalVelocityIsHeldAtMinusTwo) {
  Floor();
  Character({0, 2, 0});
  Frames(90);
  ASSERT_TRUE(ground->IsGrounded());
  EXPECT_FLOAT_EQ(driver->velocityAfterTryJump, -2.0f);
  EXPECT_FLOAT_EQ(jump->GetJumpVector().y, -2.0f - 15.0f * FRAME) << "then one frame of gravity";
  EXPECT_EQ(jump->GetJumpVector().x, 0.0f);
  EXPECT_EQ(jump->GetJumpVector().z, 0.0f);
}

// The fall starts from the held -2 and gains 15 per second, so a drop of 0.4 lasts about 0.13 s,
// just under the 0.15 s timeout, and a drop of 4 about 0.6 s.
TEST(PlayerJump, FreeFallIsShownOnlyAfterAFifteenthOfASecondInTheAir) {
  struct Case {
    const char* name;
    float ledgeHeight;  // the character stands on a ledge of this height, which then vanishes
    bool expectFreeFall;
  };
  const Case cases[] = {
      {"a short step down", 0.4f, false},
      {"a long drop", 4.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.Floor();
    engine::BoxCollider& ledge = w.Box("Ledge", {0, c.ledgeHeight - 0.25f, 0}, {4, 0.5f, 4});
    w.Character({0, c.ledgeHeight, 0});
    w.Frames(10);
    ASSERT_TRUE(w.ground->IsGrounded());
    ledge.Object().SetActive(false);

    double leftAt = -1;
    double freeFallAt = -1;
    for (int i = 0; i < 120; ++i) {
      w.Frames(1);
      if (leftAt < 0 && !w.ground->IsGrounded()) leftAt = w.Now();
      if (freeFallAt < 0 && w.animatorEngine->GetBool(PlayerAnimator::IS_FREE_FALL)) freeFallAt = w.Now();
      // Waits for the animator state as well as the flag, since the state may follow later. In the
      // short case this never breaks, so all 120 frames run and the character has landed and is
      // idle when checked.
      if (freeFallAt >= 0 && w.animatorEngine->GetCurrentStateInfo(0).IsName("Free Fall")) break;
    }
    ASSERT_GE(leftAt, 0) << "it fell";
    if (c.expectFreeFall) {
      ASSERT_GE(freeFallAt, 0);
      EXPECT_GE(freeFallAt - leftAt, 0.15 - 1e-4);
      EXPECT_LE(freeFallAt - leftAt, 0.15 + 2.5 * FRAME);
      EXPECT_TRUE(w.animatorEngine->GetCurrentStateInfo(0).IsName("Free Fall"));
    } else {
      EXPECT_LT(freeFallAt, 0) << "landed before the fall timeout ran out";
      EXPECT_TRUE(w.ground->IsGrounded());
      EXPECT_TRUE(w.animatorEngine->GetCurrentStateInfo(0).IsName("Unarmed Idle"));
    }
  }
}

// The sphere reaches 0.28 - 0.14 = 0.14 below the feet, so a gap of 0.1 still touches the floor
// and a gap of 0.2 does not.
TEST(GroundChecker, CountsSolidGroundOnItsLayersJustBelowTheFeet) {
  constexpr int OTHER_LAYER = 9;
  struct Case {
    const char* name;
    float feetHeight;  // above the top of the floor
    bool floorIsTrigger;
    int floorLayer;
    bool expected;
  };
  // The test sphere: radius 0.28 around the point 0.14 above the feet.
  const Case cases[] = {
      {"standing on the floor", 0, false, GROUND_LAYER, true},
      {"sinking into the floor", -0.3f, false, GROUND_LAYER, true},
      {"0.1 above the floor", 0.1f, false, GROUND_LAYER, true},
      {"0.2 above the floor", 0.2f, false, GROUND_LAYER, false},
      {"one unit above the floor", 1.0f, false, GROUND_LAYER, false},
      {"on a trigger volume", 0, true, GROUND_LAYER, false},
      {"on a floor of another layer", 0, false, OTHER_LAYER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, c.floorLayer, c.floorIsTrigger);
    engine::GameObject& o = w.GetScene().CreateObject("Feet");
    o.SetLayer(CHARACTER_LAYER);
    o.GetTransform().SetPosition({1, c.feetHeight, 2});
    auto& checker = o.AddComponent<GroundChecker>();
    checker.SetGroundLayers(engine::LayerBit(GROUND_LAYER));
    w.Frames(1);
    // A frame has already passed here: the component does no check of its own, and its owner must
    // call CheckGround.
    EXPECT_FALSE(checker.IsGrounded()) << "false until checked";
    checker.CheckGround();
    EXPECT_EQ(checker.IsGrounded(), c.expected);
  }
}

TEST(GroundChecker, IgnoresTheCharactersOwnCapsuleAndFollowsItsSettings) {
  MovementWorld w;
  w.Character({0, 5, 0});  // in the air, its own capsule around the test sphere
  w.ground->CheckGround();
  EXPECT_FALSE(w.ground->IsGrounded());
  // The top of the shelf is at 4.5 + 0.5 = 5, exactly at the feet.
  w.Box("Shelf", {0, 4.5f, 0}, {2, 1, 2});
  w.Frames(1);
  w.ground->CheckGround();
  EXPECT_TRUE(w.ground->IsGrounded()) << "feet on the shelf";
  w.ground->SetGroundedRadius(0.1f);
  w.ground->SetGroundedOffset(-0.2f);  // sphere from 0.1 to 0.3 above the feet
  w.ground->CheckGround();
  EXPECT_FALSE(w.ground->IsGrounded());
  // The sphere goes back to the size and offset that found the shelf, and no frame has moved the
  // feet, so only the empty layer mask can explain the result.
  w.ground->SetGroundLayers(0);
  w.ground->SetGroundedRadius(0.28f);
  w.ground->SetGroundedOffset(-0.14f);
  w.ground->CheckGround();
  EXPECT_FALSE(w.ground->IsGrounded()) << "no layer counts as ground";
}

}  // namespace
}  // namespace movement_test
