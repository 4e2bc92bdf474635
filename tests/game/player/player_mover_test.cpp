/*
 * Checks how the player moves, turns and drives its animation and footsteps. Most tests place a
 * character in a small world whose driver feeds direction, stick and aiming to the mover, run a
 * number of frames and compare position, speed and rotation with values worked out by hand. Others
 * switch the driver off and call the mover directly, to see the effect of a single step. Speed,
 * locomotion value and vertical velocity depend on one another: a released stick resets the first
 * two only while there is a vertical velocity to apply.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/render/audio_source.h"
#include "game/player/player_audio_effects.h"
#include "movement_fixture.h"

namespace movement_test {
namespace {

using engine::Quaternion;

// Leaves out y, so the downward velocity that holds the character on the floor does not count as
// speed.
float HorizontalSpeed(Vector3 velocity) { return std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z); }

TEST(PlayerMover, SpeedFollowsTheStickAndDoublesDuringASpeedUp) {
  struct Case {
    const char* name;
    float stick;
    bool speedUp;
    float expected;  // world units per second
  };
  // The expected speed is 5 times the stick, doubled during a speed-up: 5 × 0.5 × 2 = 5 for the
  // last case.
  const Case cases[] = {
      {"full stick", 1.0f, false, 5.0f},
      {"half stick", 0.5f, false, 2.5f},
      {"full stick, speed-up", 1.0f, true, 10.0f},
      {"half stick, speed-up", 0.5f, true, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.StandingCharacter();
    if (c.speedUp) w.mover->SpeedUp();
    w.driver->direction = Vector3::Right();
    w.driver->stick = c.stick;
    const Vector3 start = w.Feet();
    w.Frames(60);
    EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), c.expected);
    EXPECT_NEAR(HorizontalSpeed(w.characterController->Velocity()), c.expected, 1e-3f);
    // The tolerance is smaller than one frame's movement, which is about 0.04 at the slowest speed
    // here, so a single lost or extra frame would fail.
    EXPECT_NEAR(w.Feet().x - start.x, c.expected, 0.02f) << "one second of movement";
    EXPECT_NEAR(w.Feet().z - start.z, 0.0f, 1e-4f);
    EXPECT_NEAR(w.Feet().y, 0.0f, 0.03f) << "stays on the floor";
    EXPECT_FLOAT_EQ(w.animator->GetLocomotionValue(), c.stick) << "the animation follows the stick, not the speed";
  }
}

// Called between frames, ProcessMove moves by the last frame's time (1/60 s).
TEST(PlayerMover, ReleasedStickMovesOnlyByTheVerticalVelocityAndOnlyWhenItIsNotZero) {
  struct Case {
    const char* name;
    float stick;
    Vector3 verticalVelocity;
    Vector3 expectedStep;
    float expectedSpeed;       // CurrentMoveSpeed afterwards
    float expectedLocomotion;  // "locomotion" afterwards
  };
  // Before each case the character moved at full stick: speed 5, locomotion 1.
  const Case cases[] = {
      {"released, no vertical velocity: nothing moves or changes", 0, {0, 0, 0}, {0, 0, 0}, 5, 1},
      {"released, falling: only the fall moves it", 0, {0, -2, 0}, {0, -2 * FRAME, 0}, 0, 0},
      {"released, rising", 0, {0, 3, 0}, {0, 3 * FRAME, 0}, 0, 0},
      {"half stick, no vertical velocity", 0.5f, {0, 0, 0}, {0, 0, 2.5f * FRAME}, 2.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.Character({0, 10, 0});  // in the air, nothing around
    // With the driver off, the character is moved by the direct calls below alone.
    w.driver->moves = false;
    w.Frames(1);
    // Gives speed and locomotion known values other than zero, so the first case can show that
    // they are left untouched.
    w.mover->ProcessMove(Vector3::Forward(), {0, 0, 0}, 1.0f, false);
    ASSERT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 5.0f);
    const Vector3 before = w.Feet();
    // With both stick and vertical velocity at zero the call changes nothing, not even the stored
    // speed. A fall of -2 moves the character by -2/60, about -0.033, and sets speed and
    // locomotion to 0.
    w.mover->ProcessMove(Vector3::Forward(), c.verticalVelocity, c.stick, false);
    const Vector3 step = w.Feet() - before;
    EXPECT_NEAR(step.x, c.expectedStep.x, 1e-4f);
    EXPECT_NEAR(step.y, c.expectedStep.y, 1e-4f);
    EXPECT_NEAR(step.z, c.expectedStep.z, 1e-4f);
    EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), c.expectedSpeed);
    EXPECT_FLOAT_EQ(w.animator->GetLocomotionValue(), c.expectedLocomotion);
  }
}

TEST_F(MovementFixture, ReleasedStickOnTheGroundStaysPutAndPressedDown) {
  StandingCharacter();
  driver->stick = 1;
  Frames(30);
  driver->stick = 0;
  // One frame lets the release take effect before the resting place is recorded.
  Frames(1);
  const Vector3 stopped = Feet();
  Frames(60);
  EXPECT_NEAR(Feet().x - stopped.x, 0.0f, 1e-4f);
  EXPECT_NEAR(Feet().z - stopped.z, 0.0f, 1e-4f) << "no deceleration: it stops at once";
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  EXPECT_FLOAT_EQ(driver->velocityAfterTryJump, -2.0f);
  // Only an upper bound, because gravity may pull the value below the -2 seen after the jump
  // check.
  EXPECT_LE(jump->GetJumpVector().y, -2.0f);
  EXPECT_TRUE(characterController->IsGrounded()) << "the downward velocity keeps it pressed to the floor";
  // Reaches 0 because the steady downward velocity keeps the mover working with the stick
  // released; with no vertical velocity it would keep the old speed, as the test above shows.
  EXPECT_FLOAT_EQ(mover->CurrentMoveSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(animator->GetLocomotionValue(), 0.0f);
}

TEST(PlayerMover, TurnsSmoothlyTowardItsMovementUnlessAimingOrWithoutDirection) {
  struct Case {
    const char* name;
    Vector3 direction;
    bool aiming;
    float expectedFirstFrameDegrees;  // turned after one frame
    bool facesDirectionLater;
  };
  // One frame turns by the interpolation factor 5 × 1/60 of the remaining angle.
  const Case cases[] = {
      {"toward +x", Vector3::Right(), false, 90.0f * 5 / 60, true},
      {"toward -z", Vector3::Back(), false, 180.0f * 5 / 60, true},
      {"zero direction", Vector3::Zero(), false, 0, false},
      {"aiming", Vector3::Right(), true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.StandingCharacter();
    // Slightly off forward, so that a half turn has one shortest way.
    w.characterController->GetTransform().SetRotation(Quaternion::Euler(0, 1, 0));
    const Quaternion start = w.characterController->GetTransform().Rotation();
    w.driver->direction = c.direction;
    w.driver->aiming = c.aiming;
    w.driver->stick = 1;
    w.Frames(1);
    const Quaternion afterOne = w.characterController->GetTransform().Rotation();
    if (c.expectedFirstFrameDegrees == 0) {
      // Compared exactly, since even a tiny turn would mean that the rotation had been written.
      EXPECT_EQ(afterOne, start) << "the rotation is left exactly as it was";
    } else {
      // The start is 1 degree off, so the real angles are 89 and 179 degrees. They give first
      // turns of about 7.42 and 14.92 instead of 7.5 and 15, which the tolerance covers.
      EXPECT_NEAR(Quaternion::Angle(start, afterOne), c.expectedFirstFrameDegrees, 0.3f);
    }
    // Each frame leaves 11/12 of the remaining angle, so after 180 frames practically nothing is
    // left of even a half turn.
    w.Frames(180);
    const Vector3 forward = w.characterController->GetTransform().Forward();
    if (c.facesDirectionLater) {
      EXPECT_NEAR(Vector3::Angle(forward, c.direction), 0.0f, 0.5f);
    } else {
      EXPECT_EQ(w.characterController->GetTransform().Rotation(), start);
    }
    EXPECT_NEAR(w.characterController->GetTransform().Up().y, 1.0f, 1e-4f) << "stays upright";
  }
}

TEST(PlayerMover, LookAtTargetForwardTakesOnlyTheTargetsYaw) {
  struct Case {
    const char* name;
    Vector3 targetEuler;  // pitch, yaw, roll in degrees
    float expectedYaw;    // in [0, 360)
  };
  // Yaws are compared in the range from 0 to 360, so a target at -135 is expected as 225.
  const Case cases[] = {
      {"level", {0, 40, 0}, 40},
      {"pitched down and rolled", {35, 120, 25}, 120},
      {"pitched up, facing back left", {-50, -135, -10}, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.StandingCharacter();
    // The character starts tilted and rolled as well, so the call must clear its own pitch and
    // roll and not just ignore the target's.
    w.characterController->GetTransform().SetRotation(Quaternion::Euler(10, 300, 5));
    GameObject& camera = w.GetScene().CreateObject("Camera");
    camera.GetTransform().SetRotation(Quaternion::Euler(c.targetEuler));
    w.mover->LookAtTargetForward(camera.GetTransform());
    const engine::Transform& t = w.characterController->GetTransform();
    const Vector3 euler = t.EulerAngles();
    EXPECT_NEAR(euler.y, c.expectedYaw, 1e-2f);
    EXPECT_NEAR(Vector3::Distance(t.Up(), Vector3::Up()), 0.0f, 1e-5f) << "no pitch, no roll";
    EXPECT_NEAR(t.Forward().y, 0.0f, 1e-5f);
  }
}

TEST(PlayerMover, WalkingPlaysFootstepsThroughTheAnimatorAndStandingPlaysNone) {
  struct Case {
    const char* name;
    float stick;
    bool expectSteps;
  };
  const Case cases[] = {{"walking", 0.5f, true}, {"running", 1.0f, true}, {"standing", 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovementWorld w;
    w.StandingCharacter();
    GameObject& character = w.characterController->Object();
    auto& source = character.AddComponent<engine::AudioSource>();
    auto& effects = character.AddComponent<Kelvane::Player::PlayerAudioEffects>();
    // With a single sound in the list the random choice has only one possible result.
    effects.SetFootStepSounds({{"step", 0.2f}});
    // Links the chain under test: the animator announces a step, the effects component plays a
    // sound, and the source records it as a one-shot.
    w.animator->OnPlayFootstepSound.Add(&effects, &Kelvane::Player::PlayerAudioEffects::PlayRandomFootStepSound);
    w.driver->stick = c.stick;
    w.Frames(120);
    if (c.expectSteps) {
      // Only a lower bound for two seconds of movement, as the number of steps depends on the
      // animation's pace.
      EXPECT_GE(source.OneShots().size(), 3u);
    } else {
      EXPECT_TRUE(source.OneShots().empty());
    }
  }
}

TEST(PlayerMover, WithoutCollaboratorsNothingBreaks) {
  engine::Application app;
  GameObject& o = app.ActiveScene().CreateObject("Bare");
  auto& mover = o.AddComponent<PlayerMover>();
  auto& jump = o.AddComponent<PlayerJump>();
  app.RunFrames(1);
  mover.ProcessMove(Vector3::Forward(), {0, -2, 0}, 1, false);
  // The speed is still worked out from the full stick, although there is no character controller
  // to move.
  EXPECT_FLOAT_EQ(mover.CurrentMoveSpeed(), 5.0f);
  EXPECT_EQ(o.GetTransform().Position(), Vector3::Zero()) << "no character controller: nothing moves";
  mover.SpeedUp();
  app.RunFrames(2);
  EXPECT_TRUE(mover.IsSpeedUp()) << "the speed-up runs without a countdown image";
  mover.ForceReset();
  jump.TryJump(true);
  jump.UseGravity();
  jump.FreeFall();
  // The upward velocity from the jump must outlast the gravity and fall calls, which also run here
  // without a controller.
  EXPECT_GT(jump.VerticalVelocity(), 0.0f);
}

}  // namespace
}  // namespace movement_test
