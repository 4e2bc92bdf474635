/*
 * Runs virtual cameras through whole application frames and checks where the real camera ends up.
 * Tests change axes, priorities or enabled flags, run some frames, and then read the pose on the
 * main camera or, where a blend would disturb it, the virtual camera's own State. A change has to
 * be followed by RunFrames or RunSeconds before its effect on the view can be checked. Each test
 * starts with the follow camera as the only enabled virtual camera, and many set the blend time to
 * zero to get exact poses at once.
 */
#include <gtest/gtest.h>

#include "engine/camera/aim_camera.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/free_look_camera.h"
#include "engine/core/application.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the two and not by components, since q and -q describe the same
// turn.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float degrees = 0.05f) {
  EXPECT_LT(Quaternion::Angle(actual, expected), degrees);
}

// A player to film, a main camera with a brain, a free-look follow camera and an aim camera.
struct CameraRig : ::testing::Test {
  Application app;
  GameObject* player = nullptr;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  FreeLookCamera* follow = nullptr;
  AimCamera* aim = nullptr;

  void SetUp() override {
    Scene& scene = app.ActiveScene();
    player = &scene.CreateObject("Player");
    // Away from the origin, so a camera placed relative to the world instead of the player would
    // fail the position checks.
    player->GetTransform().SetPosition({10, 0, 5});
    auto& cameraObject = scene.CreateObject("Main Camera");
    camera = &cameraObject.AddComponent<Camera>();
    brain = &cameraObject.AddComponent<CameraBrain>();
    follow = &scene.CreateObject("Follow").AddComponent<FreeLookCamera>();
    follow->SetFollow(&player->GetTransform());
    // The middle ring is wider than the other two and all heights differ, so every mix of two
    // neighbouring rings gives a height and radius of its own.
    follow->SetOrbit(FreeLookCamera::Ring::Top, 4.5f, 6);
    follow->SetOrbit(FreeLookCamera::Ring::Middle, 2.5f, 8);
    follow->SetOrbit(FreeLookCamera::Ring::Bottom, 0.4f, 6);
    aim = &scene.CreateObject("Aim").AddComponent<AimCamera>();
    aim->SetFollow(&player->GetTransform());
    // Both virtual cameras have the same priority. With this one off, the follow camera is live
    // first, and a test that enables it makes it the latest.
    aim->SetEnabled(false);
  }
  Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
};

// Works out the expected place without the camera code: start behind the target by the radius,
// lift by the height, then turn about the vertical axis, which leaves the height as it is.
Vector3 OnOrbit(Vector3 target, float xDegrees, float height, float radius) {
  return target + Quaternion::Euler(0, xDegrees, 0) * Vector3{0, height, -radius};
}

TEST_F(CameraRig, FreeLookSitsOnItsRingsByVerticalValue) {
  struct Case {
    const char* name;
    float x, y;
    float height, radius;
  };
  // The vertical value is 0 at the bottom ring, 0.5 at the middle and 1 at the top, with straight
  // mixing between. At 0.25 the height is (0.4 + 2.5) / 2 = 1.45 and the radius (6 + 8) / 2 = 7.
  // Values outside 0 to 1 are held at the nearest ring, while a horizontal 400 lands where 40
  // would.
  const Case cases[] = {
      {"bottom ring", 0, 0, 0.4f, 6},
      {"top ring", 0, 1, 4.5f, 6},
      {"middle ring", 0, 0.5f, 2.5f, 8},
      {"between bottom and middle", 90, 0.25f, 1.45f, 7},
      {"between middle and top", -135, 0.75f, 3.5f, 7},
      {"below the range is the bottom ring", 30, -2, 0.4f, 6},
      {"above the range is the top ring", 400, 3, 4.5f, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    follow->XAxis().value = c.x;
    follow->YAxis().value = c.y;
    app.RunFrames(1);
    const Vector3 target = player->GetTransform().Position();
    ExpectNear(CameraPosition(), OnOrbit(target, c.x, c.height, c.radius));
    // It looks at the target.
    ExpectNear(camera->GetTransform().Forward(), (target - CameraPosition()).Normalized());
  }
}

TEST_F(CameraRig, FreeLookLooksAtItsLookAtTarget) {
  auto& head = app.ActiveScene().CreateObject("Head", &player->GetTransform());
  head.GetTransform().SetLocalPosition({0, 1.8f, 0});
  follow->SetLookAt(&head.GetTransform());
  // On the bottom ring the camera is 0.4 high and the head 1.8, so the view has to tilt up.
  // Looking at the follow target instead, it would tilt down and the check would fail.
  follow->YAxis().value = 0;
  app.RunFrames(1);
  ExpectNear(camera->GetTransform().Forward(), (head.GetTransform().Position() - CameraPosition()).Normalized());
}

TEST_F(CameraRig, BoundInputTurnsTheAxesUntilCleared) {
  FreeLookCamera& f = *follow;
  EXPECT_FALSE(f.XAxis().inputAxisName.empty());
  EXPECT_FALSE(f.YAxis().inputAxisName.empty());
  f.XAxis().value = 0;
  f.XAxis().inputAxisValue = 1;
  app.RunFrames(6);
  // Six frames make 0.1 seconds, so full input turns the axis by a tenth of its maximum speed.
  EXPECT_NEAR(f.XAxis().value, f.XAxis().maxSpeed * 0.1f, 1e-2f);
  f.XAxis().ClearInput();
  f.YAxis().ClearInput();
  EXPECT_TRUE(f.XAxis().inputAxisName.empty());
  EXPECT_EQ(f.XAxis().inputAxisValue, 0);
  const float x = f.XAxis().value;
  f.XAxis().inputAxisValue = 1;  // a device writing to an axis nobody bound any more
  app.RunFrames(6);
  // Compared exactly: with no input name bound, the input value must not move the axis at all.
  EXPECT_EQ(f.XAxis().value, x);
}

TEST_F(CameraRig, WrittenAxisValuesAreKeptAsWritten) {
  // Two full turns plus 5 degrees. It must read back as 725 and not as 5, so code that writes an
  // axis can rely on its own number.
  follow->XAxis().value = 725;
  follow->YAxis().value = 0.3f;
  app.RunFrames(3);
  EXPECT_EQ(follow->XAxis().value, 725);
  EXPECT_EQ(follow->YAxis().value, 0.3f);
}

TEST_F(CameraRig, VerticalRecenteringWaitsThenSwingsToTheMiddle) {
  AxisRecentering& r = follow->YAxisRecentering();
  r.enabled = true;
  r.waitTime = 1;
  r.recenteringTime = 2;
  follow->YAxis().value = 0;
  app.RunSeconds(1.0);
  EXPECT_NEAR(follow->YAxis().value, 0, 0.01f);
  app.RunSeconds(1.0);
  // One second of waiting and one of the two seconds of swing have passed, so the value is halfway
  // from 0 to 0.5. The tolerance allows for a frame more or less.
  EXPECT_NEAR(follow->YAxis().value, 0.25f, 0.02f);
  // A write in between counts as input and restarts the wait.
  follow->YAxis().value = 0.1f;
  // Just short of the one second wait, so the written value must still be untouched.
  app.RunSeconds(0.9);
  EXPECT_EQ(follow->YAxis().value, 0.1f);
  // Together 3.9 seconds since the write, more than the wait of 1 plus the swing of 2, so the
  // value has to arrive at exactly 0.5.
  app.RunSeconds(3.0);
  EXPECT_EQ(follow->YAxis().value, 0.5f);
}

TEST_F(CameraRig, RecenteringIsOffByDefault) {
  follow->YAxis().value = 0;
  app.RunSeconds(5.0);
  EXPECT_EQ(follow->YAxis().value, 0);
}

TEST_F(CameraRig, AimCameraIsHeldInItsTargetsFrame) {
  aim->SetOffset({0.5f, 1.6f, -2.5f});
  aim->SetEnabled(true);
  // Pitch and yaw together: the offset and the view must follow the player's whole rotation, not
  // just its heading.
  player->GetTransform().SetRotation(Quaternion::Euler(-10, 90, 0));
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), aim);
  const Quaternion turn = player->GetTransform().Rotation();
  // The first change of camera blends; look at the camera's own pose.
  ExpectNear(aim->State().position, player->GetTransform().Position() + turn * Vector3{0.5f, 1.6f, -2.5f});
  ExpectSameRotation(aim->State().rotation, turn);
  // The virtual camera's own transform is moved too, not only the state it reports.
  ExpectNear(aim->GetTransform().Position(), aim->State().position);
}

TEST_F(CameraRig, LiveCameraIsTheHighestPriorityThenTheLastEnabled) {
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), follow);
  aim->SetEnabled(true);  // same priority, enabled later
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), aim);
  // One step of priority outweighs having been enabled later.
  follow->SetPriority(VirtualCamera::DEFAULT_PRIORITY + 1);
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), follow);
  // Switching off the whole object takes its camera out of the choice, just as disabling the
  // component does.
  follow->GetTransform().Object().SetActive(false);
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), aim);
  aim->SetEnabled(false);
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), nullptr);
}

TEST_F(CameraRig, BlendFromAimToFollowEndsAtTheFollowPose) {
  constexpr float BLEND = 0.45f;
  brain->SetDefaultBlendTime(BLEND);
  follow->XAxis().value = 0;
  follow->YAxis().value = 0.5f;
  aim->SetEnabled(true);
  // Longer than the blend into the aim camera, so the next blend starts from a settled pose.
  app.RunSeconds(1.0);
  ASSERT_EQ(brain->ActiveCamera(), aim);
  ASSERT_FALSE(brain->IsBlending());
  const Vector3 aimPosition = aim->State().position;
  ExpectNear(CameraPosition(), aimPosition);

  aim->SetEnabled(false);
  app.RunFrames(1);
  EXPECT_EQ(brain->ActiveCamera(), follow);
  EXPECT_TRUE(brain->IsBlending());
  // Neither the player nor the axes change from here on, so this pose stays the end point for the
  // whole blend.
  const Vector3 followPosition = follow->State().position;
  app.RunSeconds(BLEND / 2);
  // Midway the view is between the two, away from both.
  const Vector3 mid = CameraPosition();
  EXPECT_GT(Vector3::Distance(mid, aimPosition), 0.5f);
  EXPECT_GT(Vector3::Distance(mid, followPosition), 0.5f);
  // The two distances add up to the direct one only on the straight line between the poses, so the
  // 1% margin keeps the midpoint practically on that line.
  EXPECT_LT(Vector3::Distance(mid, aimPosition) + Vector3::Distance(mid, followPosition),
            Vector3::Distance(aimPosition, followPosition) * 1.01f);
  // The extra 0.02 seconds is a little more than one frame, so rounding to whole frames cannot
  // leave the blend unfinished.
  app.RunSeconds(BLEND / 2 + 0.02);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(CameraPosition(), follow->State().position, 1e-4f);
  ExpectSameRotation(camera->GetTransform().Rotation(), follow->State().rotation);
}

TEST_F(CameraRig, BlendStandsStillWhileTimeIsFrozen) {
  brain->SetDefaultBlendTime(0.5f);
  aim->SetEnabled(true);
  app.RunSeconds(1.0);
  aim->SetEnabled(false);
  app.RunSeconds(0.1);
  const float progress = brain->BlendProgress();
  const Vector3 at = CameraPosition();
  app.GetTime().SetTimeScale(0);
  // Frames keep running, but the blend advances with scaled time, which stands still at scale 0.
  app.RunSeconds(1.0);
  EXPECT_EQ(brain->BlendProgress(), progress);
  ExpectNear(CameraPosition(), at, 1e-5f);
  app.GetTime().SetTimeScale(1);
  // With the 0.1 seconds from before the freeze this exceeds the 0.5 second blend, so it must
  // resume and finish.
  app.RunSeconds(0.5);
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraRig, ZeroBlendTimeCuts) {
  brain->SetDefaultBlendTime(0);
  app.RunFrames(1);
  aim->SetEnabled(true);
  app.RunFrames(1);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(CameraPosition(), aim->State().position, 1e-5f);
}

TEST_F(CameraRig, BrainWritesTheLiveFieldOfView) {
  // Without a blend the value is not mixed with another, so it can be compared exactly.
  brain->SetDefaultBlendTime(0);
  follow->SetFieldOfView(40);
  app.RunFrames(1);
  EXPECT_EQ(camera->FieldOfView(), 40);
}

// Moves the player in its after-frame hook, as a late mover would.
class LateMover : public Component {
 public:
  Vector3 step{1, 0, 0};

 protected:
  void AfterFrameSteps() override { GetTransform().Translate(step); }
};

TEST_F(CameraRig, CameraIsPlacedAfterAllAfterFrameHooks) {
  brain->SetDefaultBlendTime(0);
  follow->YAxis().value = 0;
  // The player moves 1 unit per frame after the frame steps. A camera placed before that would
  // trail by a whole unit, far beyond the 0.001 tolerance.
  player->AddComponent<LateMover>();
  app.RunFrames(3);
  ExpectNear(CameraPosition(), OnOrbit(player->GetTransform().Position(), 0, 0.4f, 6));
}

TEST_F(CameraRig, DestroyedCamerasDropOut) {
  brain->SetDefaultBlendTime(0);
  aim->SetEnabled(true);
  app.RunFrames(1);
  ASSERT_EQ(brain->ActiveCamera(), aim);
  // The camera is never disabled first; destroying its object must be enough for both the brain
  // and the system to fall back to the follow camera.
  aim->Object().Destroy();
  app.RunFrames(2);
  EXPECT_EQ(brain->ActiveCamera(), follow);
  EXPECT_EQ(app.GetSystem<CameraSystem>().LiveCamera(), follow);
}

}  // namespace
}  // namespace engine
