// --trace-state: the camera's and the fighters' state, at a period and at each discrete change.
#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Line;

TEST(StateTrace, ShowsCameraModesGiantScaleAnimatorStatesAndSounds) {
  scenario::Run run;
  // The player picks up a pistol (aim camera), then stays in the giant zone, which makes it a giant.
  run.Script({R"({"t": 0.5, "do": "goto", "object": "PickUp_Pistol_Start", "distance": 0.3})",
              R"({"t": 4.0, "do": "goto", "object": "CostumeZone_Giant", "distance": 0.5})"});
  // The period is 2 s, which is 120 frames at 60 frames a second.
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 15 --trace-state 2"));

  const auto you = [](const scenario::Json& j) {
    return Line(sim::TraceEvent::FIGHTER_STATE, {{"who", content::ObjectNames::PLAYER_CHARACTER}})(j);
  };
  // Frame 1 opens the first period, hence the remainder of 1. In 15 s there are 900 frames, so the
  // last match is 1 + 7 * 120 = 841 and the next, 961, is past the end.
  const auto periodic = run.FindAll([](const scenario::Json& j) {
    return Line(sim::TraceEvent::CAMERA_STATE)(j) && j["frame"].get<int>() % 120 == 1;
  });
  EXPECT_EQ(periodic.size(), 8u) << "frames 1, 121, ... 841: every 2 s";
  for (const char* field : {"mode", "live", "blending", "blend", "yaw", "pitch"})
    EXPECT_TRUE(run.At(periodic.front()).contains(field)) << field;

  // Find gives the earliest match, so this is the start of the blend into the aim camera; the
  // search for its end below starts from this index.
  const int aim = run.Find(Line(sim::TraceEvent::CAMERA_STATE, {{"mode", "aim"}, {"blending", true}}));
  ASSERT_GE(aim, 0);
  EXPECT_EQ(run.At(aim)["live"], "PlayerAimCamera");
  EXPECT_NE(run.At(aim)["frame"].get<int>() % 120, 1) << "a change goes out in its own frame, not at the period";
  EXPECT_GE(run.Find(Line(sim::TraceEvent::CAMERA_STATE, {{"mode", "aim"}, {"blending", false}}), aim), 0)
      << "and the blend's end";

  const int giant = run.Find(Line(sim::TraceEvent::COSTUME_CHANGED, {{"costume", "Costume_Giant"}}));
  ASSERT_GE(giant, 0);
  // The match is exact, so a line with a scale on the way to 3.0 would not count. The frame checks
  // then require the costume, the scale and the camera mode to change together in one frame.
  const int grown =
      run.Find(Line(sim::TraceEvent::FIGHTER_STATE, {{"who", content::ObjectNames::PLAYER_CHARACTER}, {"scale", 3.0}}));
  ASSERT_GE(grown, 0);
  EXPECT_EQ(run.At(grown)["frame"], run.At(giant)["frame"]);
  const int giantCamera = run.Find(Line(sim::TraceEvent::CAMERA_STATE, {{"mode", "giant"}}));
  ASSERT_GE(giantCamera, 0);
  EXPECT_EQ(run.At(giantCamera)["frame"], run.At(giant)["frame"]);

  const int first = run.Find(you);
  ASSERT_GE(first, 0);
  // A reference into the lines of the run: it holds until another Sim call, which clears them.
  const auto& line = run.At(first);
  for (const char* field : {"object", "scale", "yaw", "pitch", "state", "params"})
    EXPECT_TRUE(line.contains(field)) << field;
  for (const char* param : {"locomotion", "locomotionType", "isJump", "isFreeFall", "isJumpLand"})
    EXPECT_TRUE(line["params"].contains(param)) << param;
  EXPECT_GE(run.Find(Line(sim::TraceEvent::FIGHTER_STATE,
                          {{"who", content::ObjectNames::PLAYER_CHARACTER}, {"state", "Pistol Run"}})),
            0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::SOUND, {{"object", "Player"}})), 0) << "footsteps";
}

TEST(StateTrace, NothingOfItWithoutTheOption) {
  scenario::Run run;
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 2 --autopilot"));
  // Both lists must be empty from frame 1 on, where the period would have given its first lines.
  for (const char* event : {"camera_state", "fighter_state"}) EXPECT_TRUE(run.Events(event).empty()) << event;
}

}  // namespace
