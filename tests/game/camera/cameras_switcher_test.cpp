/*
 * Switches a CamerasSwitcher between follow, aim and giant mode and checks what a change does to
 * the follow camera's rings, the aim camera and the blend window. Going back to follow from aim or
 * giant opens that window: IsCameraReseted turns false, and turns true again once 0.45 s of game
 * time have run. Entering aim or giant opens none but leaves an open one running, and calling the
 * live mode again changes nothing. Window lengths are counted in frames and compared with
 * WindowFrames where the exact count matters.
 */
#include "game/camera/cameras_switcher.h"

#include <gtest/gtest.h>

#include "tests/game/camera/camera_fixture.h"

namespace camera_tests {
namespace {

using Kelvane::Camera::CamerasSwitcher;
using Ring = engine::FreeLookCamera::Ring;

// The values index the height and radius columns in ExpectRings, so their order has to match.
enum class Rings { Default, Giant, Marked };

// Rings nobody sets, to tell "left alone" from "set".
void MarkRings(engine::FreeLookCamera& camera) {
  for (Ring r : {Ring::Top, Ring::Middle, Ring::Bottom}) camera.SetOrbit(r, 1, 1);
}

void ExpectRings(const engine::FreeLookCamera& camera, Rings rings) {
  struct Expected {
    Ring ring;
    float height[3], radius[3];  // default, giant, marked
  };
  // The giant heights are three times the default ones, as in 4.5 × 3 = 13.5, while the giant
  // radius is 10 on every ring. The last column repeats what MarkRings sets.
  const Expected expected[] = {
      {Ring::Top, {4.5f, 13.5f, 1}, {6, 10, 1}},
      {Ring::Middle, {2.5f, 7.5f, 1}, {8, 10, 1}},
      {Ring::Bottom, {0.4f, 1.2f, 1}, {6, 10, 1}},
  };
  const int i = static_cast<int>(rings);
  for (const Expected& e : expected) {
    EXPECT_FLOAT_EQ(camera.GetOrbit(e.ring).height, e.height[i]) << "ring " << static_cast<int>(e.ring);
    EXPECT_FLOAT_EQ(camera.GetOrbit(e.ring).radius, e.radius[i]) << "ring " << static_cast<int>(e.ring);
  }
}

void Call(CamerasSwitcher& switcher, CameraType type) {
  switch (type) {
    case CameraType::Follow: switcher.FollowCamera(); break;
    // Aim mode is entered through AnimCamera.
    case CameraType::Aim: switcher.AnimCamera(); break;
    case CameraType::Giant: switcher.GiantCamera(); break;
  }
}

// A switcher brought into `mode`, with any blend window it opened closed again.
struct SwitcherScene : CameraScene {
  explicit SwitcherScene(CameraType mode = CameraType::Follow) {
    Call(*switcher, mode);
    app.RunSeconds(1);
  }
  // Frames until IsCameraReseted turns true (at most `limit`).
  int FramesUntilReset(int limit = 120) {
    // The state is read before a frame runs, so a window already closed gives 0; a result equal to
    // the limit means it was still open at each check.
    for (int frames = 0; frames < limit; ++frames) {
      if (switcher->IsCameraReseted()) return frames;
      app.RunFrames(1);
    }
    return limit;
  }
};

// Frames of 1/60 s a window opened by a plain switch back to follow stays open: 27 or 28,
// depending on how the frame times add up around 0.45 s.
int WindowFrames() {
  SwitcherScene s(CameraType::Aim);
  s.switcher->FollowCamera();
  return s.FramesUntilReset();
}

TEST(CamerasSwitcher, StartsInFollowWithTheViewReset) {
  CameraScene s;
  EXPECT_EQ(s.switcher->CurrentCameraType(), CameraType::Follow);
  EXPECT_TRUE(s.switcher->IsCameraReseted());
  EXPECT_FALSE(s.aim->IsEnabled());
}

TEST(CamerasSwitcher, ModeChangesSetRingsAndTheAimCamera) {
  struct Case {
    const char* name;
    CameraType from, call, to;
    bool aimEnabled;
    Rings rings;
    bool reseted;  // right after the call
  };
  const Case cases[] = {
      {"follow -> aim", CameraType::Follow, CameraType::Aim, CameraType::Aim, true, Rings::Default, true},
      {"aim -> follow", CameraType::Aim, CameraType::Follow, CameraType::Follow, false, Rings::Default, false},
      {"follow -> giant", CameraType::Follow, CameraType::Giant, CameraType::Giant, false, Rings::Giant, true},
      {"aim -> giant", CameraType::Aim, CameraType::Giant, CameraType::Giant, false, Rings::Giant, true},
      {"giant -> follow", CameraType::Giant, CameraType::Follow, CameraType::Follow, false, Rings::Default, false},
      {"giant -> aim", CameraType::Giant, CameraType::Aim, CameraType::Aim, true, Rings::Default, true},
      // The call of the live mode does nothing at all.
      {"follow again", CameraType::Follow, CameraType::Follow, CameraType::Follow, false, Rings::Marked, true},
      {"aim again", CameraType::Aim, CameraType::Aim, CameraType::Aim, true, Rings::Marked, true},
      {"giant again", CameraType::Giant, CameraType::Giant, CameraType::Giant, false, Rings::Marked, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitcherScene s(c.from);
    ASSERT_TRUE(s.switcher->IsCameraReseted());
    // Marked after the first mode has been entered, so that a change that sets the rings shows
    // even where it sets the defaults again, as from follow to aim, and a repeated call shows as
    // rings left at 1.
    MarkRings(*s.follow);
    Call(*s.switcher, c.call);
    EXPECT_EQ(s.switcher->CurrentCameraType(), c.to);
    EXPECT_EQ(s.aim->IsEnabled(), c.aimEnabled);
    ExpectRings(*s.follow, c.rings);
    EXPECT_EQ(s.switcher->IsCameraReseted(), c.reseted);
  }
}

TEST(CamerasSwitcher, BackToFollowOpensTheBlendWindowForMoreThanItsTime) {
  for (CameraType from : {CameraType::Aim, CameraType::Giant}) {
    SCOPED_TRACE(from == CameraType::Aim ? "from aim" : "from giant");
    SwitcherScene s(from);
    s.switcher->FollowCamera();
    const double opened = s.app.GetTime().GameTime();
    // At 1/60 s a frame, 0.45 s falls on frame 27, and rounding in the sums decides whether it has
    // passed then or on frame 28. That leaves one or two frames after these 26.
    s.app.RunFrames(26);  // 0.433 s
    EXPECT_FALSE(s.switcher->IsCameraReseted());
    const int more = s.FramesUntilReset();
    EXPECT_GE(more, 1);
    EXPECT_LE(more, 2);  // closed by 0.467 s
    EXPECT_GT(s.app.GetTime().GameTime() - opened, CamerasSwitcher::AIM_TO_FOLLOW_BLEND_TIME - 1e-6);
    s.app.RunSeconds(1);
    EXPECT_TRUE(s.switcher->IsCameraReseted()) << "closed for good";
  }
}

TEST(CamerasSwitcher, FollowWhileFollowingNeitherReopensNorProlongsTheWindow) {
  SwitcherScene closed;
  closed.switcher->FollowCamera();
  EXPECT_TRUE(closed.switcher->IsCameraReseted());

  SwitcherScene open(CameraType::Aim);
  open.switcher->FollowCamera();
  open.app.RunFrames(15);
  open.switcher->FollowCamera();
  // Of a window of 27 frames, 12 are left after 15; a second call that reopened it would make this
  // 27.
  EXPECT_EQ(open.FramesUntilReset(), WindowFrames() - 15);
}

TEST(CamerasSwitcher, AimDuringTheWindowLeavesItOpenUntilItsTimeHasRun) {
  SwitcherScene s(CameraType::Aim);
  s.switcher->FollowCamera();
  s.app.RunFrames(10);
  s.switcher->AnimCamera();
  EXPECT_EQ(s.switcher->CurrentCameraType(), CameraType::Aim);
  EXPECT_FALSE(s.switcher->IsCameraReseted());
  EXPECT_EQ(s.FramesUntilReset(), WindowFrames() - 10);
  // The end of the window leaves the mode alone.
  EXPECT_EQ(s.switcher->CurrentCameraType(), CameraType::Aim);
}

TEST(CamerasSwitcher, TheWindowRunsOnFrameTime) {
  SwitcherScene s(CameraType::Giant);
  s.switcher->FollowCamera();
  s.app.GetTime().SetTimeScale(0);  // an advertisement is on
  s.app.RunFrames(120);
  EXPECT_FALSE(s.switcher->IsCameraReseted());
  // At time scale 0 the 120 frames added no game time, so the whole window is still to run.
  s.app.GetTime().SetTimeScale(1);
  EXPECT_EQ(s.FramesUntilReset(), WindowFrames());
}

TEST(CamerasSwitcher, WithoutCamerasItStillTracksTheModeAndTheWindow) {
  engine::Application app;
  auto& switcher = app.ActiveScene().CreateObject("CamerasSwitcher").AddComponent<CamerasSwitcher>();
  switcher.GiantCamera();
  switcher.FollowCamera();
  EXPECT_EQ(switcher.CurrentCameraType(), CameraType::Follow);
  EXPECT_FALSE(switcher.IsCameraReseted());
  // Thirty frames are 0.5 s, past the 0.45 s of the window.
  app.RunFrames(30);
  EXPECT_TRUE(switcher.IsCameraReseted());
}

}  // namespace
}  // namespace camera_tests
