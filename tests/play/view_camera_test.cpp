// Where the window takes its picture from: pulled back along the camera's line of sight, and out
// of the way of walls between the player and the eye.
#include "app/play/render/view_camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace play::test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Box = ViewCamera::Box;

// A camera 3 units behind the player's chest (on -z), looking along +z, wanting it 8 deep.
ViewCamera::Shot ShotOfPlayerAtOrigin() {
  ViewCamera::Shot shot;
  shot.camera = {0, 1.1f, -3};
  shot.forward = {0, 0, 1};
  shot.focus = {0, 1.1f, 0};
  shot.feet = {0, 0.25f, 0};
  shot.wanted = 5;
  shot.least = ViewCamera::LEAST_DEPTH - 3;
  shot.overhead = shot.focus + Vector3{0, ViewCamera::OVERHEAD_RISE, -ViewCamera::OVERHEAD_BACK};
  return shot;
}

Box Wall(float z, float height) { return {{0, height * 0.5f, z}, Quaternion::Identity(), {5, height * 0.5f, 0.5f}}; }

TEST(ViewCamera, FirstHitIsWhereTheSegmentEntersAGrownBox) {
  const std::vector<Box> boxes = {Wall(-4, 2)};
  EXPECT_NEAR(ViewCamera::FirstHit({0, 1, 0}, {0, 1, -8}, boxes, 0), 3.5f / 8, 1e-5f);
  EXPECT_NEAR(ViewCamera::FirstHit({0, 1, 0}, {0, 1, -8}, boxes, 0.5f), 3.0f / 8, 1e-5f);
  EXPECT_EQ(ViewCamera::FirstHit({0, 3, 0}, {0, 3, -8}, boxes, 0), 1.0f) << "over the wall";
  EXPECT_EQ(ViewCamera::FirstHit({0, 1, -4}, {0, 1, -8}, boxes, 0), 1.0f) << "from inside it";
  EXPECT_TRUE(ViewCamera::Inside({0, 2.2f, -4}, boxes, 0.35f));
  EXPECT_FALSE(ViewCamera::Inside({0, 2.5f, -4}, boxes, 0.35f));
}

TEST(ViewCamera, StepsAsLittleAsItCanOutOfAWallsWay) {
  const ViewCamera::Shot shot = ShotOfPlayerAtOrigin();
  const float most = shot.wanted - shot.least;
  const Box roof{{0, 3.5f, 0}, Quaternion::Identity(), {5, 0.25f, 5}};
  struct Case {
    const char* name;
    std::vector<Box> boxes;
    bool craned, in, feetSeen;
  };
  const Case cases[] = {
      {"nothing in the way", {}, false, false, true},
      {"a low wall far behind: up over it", {Wall(-6, 2)}, true, false, true},
      {"a tall wall far behind: craned in front of it", {Wall(-6, 8)}, true, false, true},
      {"a low wall close behind: up over it, nearer the player", {Wall(-2, 2)}, true, false, true},
      {"under a roof: in front of the wall", {Wall(-6, 8), roof}, false, true, true},
      {"pressed against a low wall: its chest at least", {Wall(-1, 2)}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewCamera::Shift s = ViewCamera::ClearShift(shot, c.boxes);
    EXPECT_EQ(s.crane > 0, c.craned);
    EXPECT_EQ(s.in > 0, c.in);
    EXPECT_LE(s.in, most);
    EXPECT_TRUE(shot.Sees(s, c.boxes, c.feetSeen)) << "the player is hidden";
    // No less would do.
    if (s.crane > 0.01f) { EXPECT_FALSE(shot.Sees({s.in, s.crane * 0.9f}, c.boxes, c.feetSeen)); }
    if (s.in > 0.01f) { EXPECT_FALSE(shot.Sees({s.in * 0.9f, s.crane}, c.boxes, c.feetSeen)); }
  }
  // The eye pulled in stands in front of the tall wall, no nearer the player than the least depth.
  const std::vector<Box> roofed = {Wall(-6, 8), roof};
  const ViewCamera::Shift s = ViewCamera::ClearShift(shot, roofed);
  const Vector3 eye = shot.Eye(s);
  EXPECT_GT(eye.z, -5.5f + ViewCamera::EYE_RADIUS - 1e-3f);
  EXPECT_LE(eye.z, -ViewCamera::LEAST_DEPTH + 1e-3f);
}

}  // namespace
}  // namespace play::test
