/*
 * Checks the rig that content::BuildCameraRig assembles: which camera carries the brain, what the
 * rig starts with, how switching blends and how drags turn the cameras. RigScene builds player,
 * interface and rig in one scene load and runs a frame before a test begins. The tests then call
 * the switcher or queue pointer events, and step frames to see the effect.
 */
#include "content/camera/camera_rig.h"

#include <gtest/gtest.h>

#include "content/player/player_interface.h"
#include "content/scenes/environment.h"
#include "engine/camera/aim_camera.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/free_look_camera.h"
#include "engine/core/application.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/cameras_switcher.h"
#include "tests/game/camera/camera_fixture.h"

namespace camera_tests {
namespace {

using Kelvane::Camera::CamerasSwitcher;

// A level with a main camera, a player, the player's interface and the camera rig built on them.
struct RigScene {
  engine::Application app;
  engine::GameObject* playerObject = nullptr;
  RespawningPlayer* player = nullptr;
  engine::Camera* sceneCamera = nullptr;
  content::PlayerInterface ui;
  content::CameraRig rig;

  explicit RigScene(bool withMainCamera = true) {
    app.GetInput().SetScreenSize({1920, 1080});
    app.Scenes().Register(1, "Level", [this, withMainCamera](engine::Scene& scene) {
      // Without this call sceneCamera stays null and the rig has to make a camera itself, which
      // the first test recognises by its name.
      if (withMainCamera)
        sceneCamera = content::BuildMainCamera(scene, {0, 6, -14}, {0, 1, 0}).GetComponent<engine::Camera>();
      playerObject = &scene.CreateObject("Player");
      player = &playerObject->AddComponent<RespawningPlayer>();
      ui = content::BuildPlayerInterface(scene);
      // The rig takes the interface's rotator, so the interface has to be built first.
      rig = content::BuildCameraRig(scene, &playerObject->GetTransform(), ui.rotator);
      ui.rotator->SetPlayer(playerObject->GetTransform(), player->OnRespawn);
    });
    app.LoadSceneNow(1);
    app.RunFrames(1);
  }
};

TEST(CameraRig, PutsTheBrainOnTheScenesMainCameraOrMakesOne) {
  for (bool withMainCamera : {true, false}) {
    SCOPED_TRACE(withMainCamera ? "scene camera" : "no camera in the scene");
    RigScene s(withMainCamera);
    ASSERT_NE(s.rig.mainCamera, nullptr);
    if (withMainCamera) EXPECT_EQ(s.rig.mainCamera, s.sceneCamera);
    else EXPECT_EQ(s.rig.mainCamera->Object().Name(), "Main Camera");
    EXPECT_EQ(engine::Camera::FindMain(s.app), s.rig.mainCamera);
    ASSERT_EQ(s.rig.mainCamera->GetComponent<engine::CameraBrain>(), s.rig.brain);
    // The brain's default blend takes its length from the switcher's constant; the blend test
    // below measures that both windows match in frames.
    EXPECT_FLOAT_EQ(s.rig.brain->DefaultBlendTime(), CamerasSwitcher::AIM_TO_FOLLOW_BLEND_TIME);
    EXPECT_EQ(s.rig.brain->DefaultBlendStyle(), engine::CameraBrain::BlendStyle::EaseInOut);
  }
}

TEST(CameraRig, StartsOnTheFollowCameraWithDefaultRingsAndNoInputBound) {
  RigScene s;
  using Ring = engine::FreeLookCamera::Ring;
  EXPECT_FLOAT_EQ(s.rig.followCamera->GetOrbit(Ring::Top).height, CamerasSwitcher::DEFAULT_ORBIT_TOP_RIG_HEIGHT);
  EXPECT_FLOAT_EQ(s.rig.followCamera->GetOrbit(Ring::Middle).radius, CamerasSwitcher::DEFAULT_ORBIT_MIDDLE_RADIUS);
  EXPECT_FLOAT_EQ(s.rig.followCamera->GetOrbit(Ring::Bottom).height, CamerasSwitcher::DEFAULT_ORBIT_BOTTOM_RIG_HEIGHT);
  // No input axis is named, which leaves turning the camera to the rotator, as the drag test
  // shows.
  EXPECT_TRUE(s.rig.followCamera->XAxis().inputAxisName.empty());
  EXPECT_TRUE(s.rig.followCamera->YAxis().inputAxisName.empty());
  EXPECT_FALSE(s.rig.aimCamera->IsEnabled());
  EXPECT_EQ(s.rig.brain->ActiveCamera(), s.rig.followCamera);
  EXPECT_EQ(s.rig.followCamera->Follow(), &s.playerObject->GetTransform());
  EXPECT_EQ(s.rig.aimCamera->Follow(), &s.playerObject->GetTransform());
  EXPECT_EQ(s.rig.switcher->GetFollowCamera(), s.rig.followCamera);
  EXPECT_EQ(s.rig.switcher->GetAimCamera(), s.rig.aimCamera);
}

TEST(CameraRig, SwitchingBlendsAsLongAsTheSwitcherWaits) {
  RigScene s;
  s.rig.switcher->AnimCamera();
  s.app.RunFrames(1);
  EXPECT_EQ(s.rig.brain->ActiveCamera(), s.rig.aimCamera);
  EXPECT_TRUE(s.rig.brain->IsBlending());
  // Gives the blend to the aim camera time to end, so that the counts below cover the way back
  // alone.
  s.app.RunSeconds(1);

  s.rig.switcher->FollowCamera();
  int blendFrames = 0, waitFrames = 0;
  for (int i = 0; i < 60; ++i) {
    s.app.RunFrames(1);
    // Both states are read after the same frame, so the two counts can be compared directly. Sixty
    // frames leave room beyond the expected 27, and a blend that runs too long shows as a higher
    // count.
    if (s.rig.brain->IsBlending()) ++blendFrames;
    if (!s.rig.switcher->IsCameraReseted()) ++waitFrames;
  }
  EXPECT_EQ(s.rig.brain->ActiveCamera(), s.rig.followCamera);
  // The switcher's window lasts as long as the brain's blend, within a frame.
  EXPECT_NEAR(waitFrames, blendFrames, 1);
  EXPECT_NEAR(blendFrames, 27, 1);
}

TEST(CameraRig, TheRotatorOnTheViewAreaTurnsTheRigsCameras) {
  RigScene s;
  const engine::Vector2 start{1920 * 0.7f, 1080 * 0.5f};  // where the simulator's view drags begin
  s.app.GetInput().Queue({engine::PointerEvent::Kind::Press, 0, start});
  s.app.RunFrames(1);
  s.app.GetInput().Queue({engine::PointerEvent::Kind::Drag, 0, start + engine::Vector2{60, 0}});
  s.app.RunFrames(1);
  // The drag moves 60 pixels at 35/60 a pixel, which makes a turn of 35.
  EXPECT_NEAR(s.rig.followCamera->XAxis().value, 60 * 35.0f / 60, 1e-3f);

  s.rig.switcher->AnimCamera();
  s.app.GetInput().Queue({engine::PointerEvent::Kind::Drag, 0, start + engine::Vector2{120, 0}});
  s.app.RunFrames(1);
  // The second drag goes from 60 to 120, so it adds another 60 pixels at 50/60 each: 35 + 50 = 85.
  // The turn made before the switch is kept.
  const float h = 60 * 35.0f / 60 + 60 * 50.0f / 60;  // then at the aim speed
  EXPECT_NEAR(s.rig.followCamera->XAxis().value, h, 1e-3f);
  // While aiming, the player's own heading follows to the same 85.
  EXPECT_NEAR(s.playerObject->GetTransform().EulerAngles().y, h, 1e-2f);
}

}  // namespace
}  // namespace camera_tests
