/*
 * Plays finger gestures into a scene built by CameraScene and checks where the rotator's stored
 * angles, the follow camera's axes and the player end up. A press sets the point that later drags
 * are measured from, a drag adds to the stored angles and passes them on, and a release may start
 * a swing back. The follow camera's horizontal axis holds the angle in degrees, its vertical axis
 * the angle's place between the bounds as 0 to 1.
 */
#include "game/camera/camera_rotator.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_system.h"
#include "tests/game/camera/camera_fixture.h"

namespace camera_tests {
namespace {

// One pointer event runs one frame, so the turn expected from a drag is a speed in degrees per
// second times this.
constexpr float FRAME = CameraScene::FRAME;
constexpr Vector2 CENTRE = CameraScene::CENTRE;

TEST(CameraRotator, TenPixelsUpInOneFrameLowersTheVerticalAngleByTheDampedFollowSpeed) {
  CameraScene s;
  s.Press(CENTRE);
  // Screen y grows upward here, and a move up makes the vertical angle smaller.
  s.Drag(CENTRE + Vector2{0, 10});
  // 10 px of 50 count a fifth: 10 × 0.2 × 35 / 60.
  EXPECT_NEAR(s.rotator->CurrentVerticalRotation(), -10 * 0.2f * 35 / 60, 1e-4f);
  EXPECT_NEAR(s.rotator->CurrentVerticalRotation(), -1.1667f, 1e-3f);
  EXPECT_EQ(s.rotator->CurrentHorizontalRotation(), 0);
  // The axis value is the angle's distance from the low bound over the range: (-1.1667 + 45) / 90
  // = 0.487.
  EXPECT_NEAR(s.follow->YAxis().value, (45 - 1.16667f) / 90, 1e-4f);
}

TEST(CameraRotator, EachDragTurnsByMovementTimesInputFactorTimesSpeedTimesFrameTime) {
  struct Case {
    const char* name;
    Vector2 move;
    bool aimCamera;
    float horizontal, vertical;  // expected change, degrees
  };
  // The input factor is the length of the move over 50 px, at most 1. The move {-30, -40} is 50 px
  // long and so counts fully on both axes, although neither part reaches 50 alone: 30 × 35 / 60 =
  // 17.5 and 40 × 35 / 60 = 23.33 degrees.
  const Case cases[] = {
      {"25 px count half", {25, 0}, false, 25 * 0.5f * 35 * FRAME, 0},
      {"50 px count fully", {50, 0}, false, 50 * 35 * FRAME, 0},
      {"the input factor stops at 1", {80, 0}, false, 80 * 35 * FRAME, 0},
      {"left and down", {-30, -40}, false, -30 * 35 * FRAME, 40 * 35 * FRAME},
      {"aim camera on: aim speed", {50, 0}, true, 50 * 50 * FRAME, 0},
      {"aim camera on, upward", {0, 25}, true, 0, -25 * 0.5f * 50 * FRAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraScene s;
    s.aim->SetEnabled(c.aimCamera);
    s.Press(CENTRE);
    s.Drag(CENTRE + c.move);
    EXPECT_NEAR(s.rotator->CurrentHorizontalRotation(), c.horizontal, 1e-3f);
    EXPECT_NEAR(s.rotator->CurrentVerticalRotation(), c.vertical, 1e-3f);
    EXPECT_NEAR(s.follow->XAxis().value, c.horizontal, 1e-3f);
  }
}

TEST(CameraRotator, EachDragMeasuresTheMovementSinceThePreviousEvent) {
  CameraScene split;
  // Two steps give 2 × 10 × 0.2 × 35 / 60 = 2.33 degrees, the single one 20 × 0.4 × 35 / 60 =
  // 4.67. If drags were measured from the press, the second step would count 20 px and the split
  // total would be 5.83.
  split.DragSteps(CENTRE, {10, 0}, 2);
  CameraScene whole;
  whole.DragSteps(CENTRE, {20, 0}, 1);
  // Two slow steps are damped more than one quick step over the same distance.
  EXPECT_NEAR(split.rotator->CurrentHorizontalRotation(), 2 * 10 * 0.2f * 35 * FRAME, 1e-4f);
  EXPECT_NEAR(whole.rotator->CurrentHorizontalRotation(), 20 * 0.4f * 35 * FRAME, 1e-4f);
}

// The total of 466.67 degrees passes a full turn. The finger ends at x = 1300, beyond the 1000 px
// screen, so drags have to keep counting outside the touch area too.
TEST(CameraRotator, HorizontalAngleIsNeverWrapped) {
  CameraScene s;
  s.DragSteps(CENTRE, {50, 0}, 16);  // 16 × 29.17 degrees
  EXPECT_NEAR(s.rotator->CurrentHorizontalRotation(), 16 * 50 * 35 * FRAME, 1e-2f);
  EXPECT_GT(s.follow->XAxis().value, 360);
}

TEST(CameraRotator, VerticalAngleStaysWithinItsBounds) {
  struct Case {
    const char* name;
    float min, max;
    float topValue, bottomValue;  // the follow camera's vertical value at the low and high bound
  };
  // With equal bounds the range is 0 and the angle's place in it cannot be found by division, so
  // the value is expected to be 0 at both ends.
  const Case cases[] = {
      {"default bounds", -45, 45, 0, 1},
      {"asymmetric", -10, 30, 0, 1},
      {"equal bounds at 0", 0, 0, 0, 0},
      {"equal bounds off 0", 20, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RotatorSettings settings;
    settings.minVerticalAngle = c.min;
    settings.maxVerticalAngle = c.max;
    CameraScene s(settings);
    Vector2 at = s.DragSteps(CENTRE, {0, 60}, 10);  // far upward: looks up
    EXPECT_FLOAT_EQ(s.rotator->CurrentVerticalRotation(), c.min);
    EXPECT_FLOAT_EQ(s.follow->YAxis().value, c.topValue);
    for (int i = 0; i < 20; ++i) s.Drag(at -= Vector2{0, 60});
    EXPECT_FLOAT_EQ(s.rotator->CurrentVerticalRotation(), c.max);
    EXPECT_FLOAT_EQ(s.follow->YAxis().value, c.bottomValue);
  }
}

TEST(CameraRotator, CreationTakesThePlayersHeadingAndAppliesTheDefaults) {
  struct Case {
    const char* name;
    float yaw, defaultVertical;
    float horizontal;     // the stored angle: the yaw of the player's local Euler angles
    float verticalValue;  // the follow camera's vertical value
  };
  // A default of -60 lies below the low bound of -45: the stored angle keeps -60, while the
  // camera's value stops at 0. Within the bounds, 22.5 gives (22.5 + 45) / 90 = 0.75.
  const Case cases[] = {
      {"facing +z", 0, 0, 0, 0.5f},
      {"turned right", 90, 0, 90, 0.5f},
      {"turned left reads as 330", -30, 22.5f, 330, 0.75f},
      {"default below the low bound", 180, -60, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RotatorSettings settings;
    settings.playerYaw = c.yaw;
    settings.defaultVerticalRotation = c.defaultVertical;
    CameraScene s(settings);
    EXPECT_NEAR(s.rotator->DefaultHorizontalRotation(), c.horizontal, 1e-3f);
    EXPECT_NEAR(s.rotator->CurrentHorizontalRotation(), c.horizontal, 1e-3f);
    EXPECT_FLOAT_EQ(s.rotator->CurrentVerticalRotation(), c.defaultVertical);
    EXPECT_NEAR(s.follow->XAxis().value, c.horizontal, 1e-3f);
    EXPECT_NEAR(s.follow->YAxis().value, c.verticalValue, 1e-5f);
    // Aim rotation is applied too, although the follow camera is live.
    s.ExpectPlayerFacing(c.defaultVertical, c.horizontal);
  }
}

TEST(CameraRotator, AimCameraOnTurnsThePlayerWithTheView) {
  CameraScene s;
  s.aim->SetEnabled(true);
  s.DragSteps(CENTRE, {48, -14}, 2);  // each step 50 px: counts fully
  const float h = 2 * 48 * 50 * FRAME, v = 2 * 14 * 50 * FRAME;
  EXPECT_NEAR(s.rotator->CurrentHorizontalRotation(), h, 1e-3f);
  EXPECT_NEAR(s.rotator->CurrentVerticalRotation(), v, 1e-3f);
  s.ExpectPlayerFacing(v, h);
  EXPECT_NEAR(s.follow->XAxis().value, h, 1e-3f) << "the follow camera is kept in step";
}

TEST(CameraRotator, AimCameraOffLeavesThePlayerAlone) {
  CameraScene s;
  // Creation has already turned the player to the stored angles, so a different heading is set
  // afterwards to show that the drags leave it.
  s.playerObject->GetTransform().SetEulerAngles({0, 15, 0});
  s.DragSteps(CENTRE, {50, 50}, 3);
  s.ExpectPlayerFacing(0, 15);
}

TEST(CameraRotator, PressWithoutMovementReappliesTheStoredAngles) {
  for (bool aimCamera : {false, true}) {
    SCOPED_TRACE(aimCamera ? "aim camera on" : "aim camera off");
    CameraScene s;
    s.aim->SetEnabled(aimCamera);
    Vector2 at = s.DragSteps(CENTRE, {50, 20}, 2);
    s.Release(at);
    const float h = s.rotator->CurrentHorizontalRotation(), v = s.rotator->CurrentVerticalRotation();
    // Knock the camera and the player off the stored angles, so that matching values below show
    // the press wrote them again. With the aim camera off the player has to stay at 5 degrees.
    s.follow->XAxis().value = -77;
    s.follow->YAxis().value = 0.9f;
    s.playerObject->GetTransform().SetEulerAngles({0, 5, 0});

    // The finger lands far from where it was lifted. A press sets a new starting point, so this
    // distance adds nothing to the angles.
    s.Press({100, 100});
    EXPECT_EQ(s.rotator->CurrentHorizontalRotation(), h);
    EXPECT_EQ(s.rotator->CurrentVerticalRotation(), v);
    EXPECT_NEAR(s.follow->XAxis().value, h, 1e-4f);
    EXPECT_NEAR(s.follow->YAxis().value, (v + 45) / 90, 1e-5f);
    if (aimCamera) s.ExpectPlayerFacing(v, h);
    else s.ExpectPlayerFacing(0, 5);
  }
}

TEST(CameraRotator, ReleaseClearsTheFollowCamerasInputBindings) {
  for (bool recenter : {false, true}) {
    SCOPED_TRACE(recenter ? "with recentering" : "without recentering");
    RotatorSettings settings;
    settings.hasHorizontalRecentering = recenter;
    CameraScene s(settings);
    s.follow->XAxis().inputAxisName = "Mouse X";
    s.follow->XAxis().inputAxisValue = 0.3f;
    s.follow->YAxis().inputAxisName = "Mouse Y";
    s.follow->YAxis().inputAxisValue = -0.2f;
    s.Press(CENTRE);
    s.Release(CENTRE);
    EXPECT_TRUE(s.follow->XAxis().inputAxisName.empty());
    EXPECT_EQ(s.follow->XAxis().inputAxisValue, 0);
    EXPECT_TRUE(s.follow->YAxis().inputAxisName.empty());
    EXPECT_EQ(s.follow->YAxis().inputAxisValue, 0);
  }
}

TEST(CameraRotator, WithoutRecenteringReleaseStartsNoSwing) {
  CameraScene s;
  Vector2 at = s.DragSteps(CENTRE, {50, 0}, 2);
  const float h = s.rotator->CurrentHorizontalRotation();
  s.Release(at);
  EXPECT_FALSE(s.rotator->RecenteringTween().IsActive());
  EXPECT_EQ(s.app.GetSystem<engine::TweenSystem>().ActiveCount(), 0u);
  // Twice the wait of 0.5 s plus the swing of 1 s, so a swing started by mistake would have moved
  // the axis by now.
  s.app.RunSeconds(3);
  EXPECT_NEAR(s.follow->XAxis().value, h, 1e-4f);
}

// Has a swing pending from the start: the constructor turns the view by two full steps and lifts
// the finger, so the wait runs from about the moment a test gets the scene.
struct RecenteringScene : CameraScene {
  static RotatorSettings Settings() {
    RotatorSettings settings;
    settings.hasHorizontalRecentering = true;
    settings.recenteringWait = 0.5f;
    settings.recenteringTime = 1.0f;
    return settings;
  }
  RecenteringScene() : CameraScene(Settings()) {
    Vector2 at = DragSteps(CENTRE, {50, 0}, 2);
    angle = rotator->CurrentHorizontalRotation();
    Release(at);
  }
  // The stored angle just before the release, 2 × 50 × 35 / 60 = 58.33 degrees.
  float angle = 0;
};

TEST(CameraRotator, ReleaseSwingsTheFollowCameraBackAfterTheWaitTime) {
  RecenteringScene s;
  ASSERT_GT(s.angle, 50);
  EXPECT_TRUE(s.rotator->RecenteringTween().IsActive());
  // The checks sit at about 0.45 s, 0.95 s and 1.55 s after the release: inside the wait of 0.5 s,
  // near the middle of the swing of 1 s, and past its end at 1.5 s.
  s.app.RunSeconds(0.45);
  EXPECT_NEAR(s.follow->XAxis().value, s.angle, 1e-4f) << "still waiting";
  s.app.RunSeconds(0.5);
  const float midway = s.follow->XAxis().value;
  EXPECT_LT(midway, s.angle);
  EXPECT_GT(midway, 0);
  s.app.RunSeconds(0.6);
  EXPECT_NEAR(s.follow->XAxis().value, 0, 1e-3f);
  EXPECT_FALSE(s.rotator->RecenteringTween().IsActive());
  // Only the camera swings back; the stored angle keeps its value.
  EXPECT_EQ(s.rotator->CurrentHorizontalRotation(), s.angle);
}

TEST(CameraRotator, PressStopsARunningSwingAndReappliesTheStoredAngle) {
  RecenteringScene s;
  // About 0.4 s into the swing, so the axis has left the stored angle but not reached its goal.
  s.app.RunSeconds(0.9);
  ASSERT_LT(s.follow->XAxis().value, s.angle);
  s.Press(CENTRE);
  EXPECT_FALSE(s.rotator->RecenteringTween().IsActive());
  EXPECT_NEAR(s.follow->XAxis().value, s.angle, 1e-4f);
  s.app.RunSeconds(2);
  EXPECT_NEAR(s.follow->XAxis().value, s.angle, 1e-4f) << "the killed swing writes no more";
}

TEST(CameraRotator, RespawnResetsTheViewWhileEnabled) {
  RotatorSettings settings;
  settings.playerYaw = 90;
  settings.defaultVerticalRotation = 10;
  CameraScene s(settings);
  // The aim camera is on for the drags so that the player is really turned away, and off again
  // before the respawn, so that the player's return cannot come from aiming.
  s.aim->SetEnabled(true);
  Vector2 at = s.DragSteps(CENTRE, {50, 50}, 3);
  s.Release(at);
  s.aim->SetEnabled(false);
  ASSERT_NE(s.rotator->CurrentHorizontalRotation(), 90);

  s.player->OnRespawn.Raise();
  EXPECT_NEAR(s.rotator->CurrentHorizontalRotation(), 90, 1e-4f);
  EXPECT_EQ(s.rotator->CurrentVerticalRotation(), 10);
  EXPECT_NEAR(s.follow->XAxis().value, 90, 1e-4f);
  EXPECT_NEAR(s.follow->YAxis().value, 55.0f / 90, 1e-5f);
  // Applied to the player too, whichever camera is live.
  s.ExpectPlayerFacing(10, 90);

  s.DragSteps(CENTRE, {50, 0}, 1);
  const float turned = s.rotator->CurrentHorizontalRotation();
  s.rotator->SetEnabled(false);
  s.player->OnRespawn.Raise();
  EXPECT_EQ(s.rotator->CurrentHorizontalRotation(), turned) << "disabled: not listening";
  s.rotator->SetEnabled(true);
  s.rotator->SetEnabled(false);
  s.rotator->SetEnabled(true);
  EXPECT_EQ(s.player->OnRespawn.Count(), 1u) << "one subscription after enable and disable cycles";
  s.player->OnRespawn.Raise();
  EXPECT_NEAR(s.rotator->CurrentHorizontalRotation(), 90, 1e-4f);
}

TEST(CameraRotator, PlayerGivenAfterCreationSetsTheHeadingThen) {
  CameraScene s;
  engine::GameObject& other = s.app.ActiveScene().CreateObject("OtherPlayer");
  other.GetTransform().SetLocalEulerAngles({0, 45, 0});
  auto& otherPlayer = other.AddComponent<RespawningPlayer>();
  // Replacing the player has to move the respawn subscription along and take over the new heading
  // at once, without a press or a frame.
  s.rotator->SetPlayer(other.GetTransform(), otherPlayer.OnRespawn);
  EXPECT_NEAR(s.rotator->DefaultHorizontalRotation(), 45, 1e-3f);
  EXPECT_NEAR(s.follow->XAxis().value, 45, 1e-3f);
  EXPECT_EQ(s.player->OnRespawn.Count(), 0u) << "moved off the first player";
  EXPECT_EQ(otherPlayer.OnRespawn.Count(), 1u);
}

TEST(CameraRotator, FollowCameraGivenAfterCreationStartsFromTheStoredAngles) {
  RotatorSettings settings;
  settings.playerYaw = 120;
  settings.defaultVerticalRotation = -22.5f;
  CameraScene s(settings);
  auto& late = s.app.ActiveScene().CreateObject("LateCamera").AddComponent<engine::FreeLookCamera>();
  s.rotator->SetFollowCamera(&late);
  EXPECT_NEAR(late.XAxis().value, 120, 1e-3f);
  EXPECT_NEAR(late.YAxis().value, 0.25f, 1e-5f);
}

TEST(CameraRotator, OutlivesThePlayerAndTheCameras) {
  RotatorSettings settings;
  settings.hasHorizontalRecentering = true;
  CameraScene s(settings);
  Vector2 at = s.DragSteps(CENTRE, {50, 0}, 1);
  s.Release(at);  // a swing is waiting
  // The waiting swing works on the follow camera, and the respawn event is a member of the
  // player's component, so what the rotator was given goes away while it is still in use.
  s.playerObject->Destroy();
  s.follow->Object().Destroy();
  s.aim->Object().Destroy();
  s.app.RunSeconds(2);
  s.DragSteps(CENTRE, {50, 50}, 2);
  s.Release(CENTRE);
  // Disabling and enabling normally leaves and rejoins the respawn event, which is gone by now.
  s.rotator->SetEnabled(false);
  s.rotator->SetEnabled(true);
  EXPECT_GT(s.rotator->CurrentHorizontalRotation(), 0);
}

}  // namespace
}  // namespace camera_tests
