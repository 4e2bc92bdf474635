// The application goes to the background and comes back: no frame runs meanwhile, and coming
// back inside a level (not in the main menu) reports an app activation to the social network.
#include "app/sim/trace_events.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Line;

TEST(AppPause, ResumingInALevelReportsAnActivationAndResumingInTheMenuDoesNot) {
  scenario::Run run;
  run.Script({
      R"({"t": 2.0, "do": "pause"})",
      R"({"t": 2.5, "do": "resume"})",
      R"({"t": 3.0, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 5.0, "do": "pause"})",
      R"({"t": 5.5, "do": "resume"})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --seconds 7"));

  const auto pauses = run.FindAll(Line(sim::TraceEvent::INPUT, {{"do", "pause"}}));
  const auto resumes = run.FindAll(Line(sim::TraceEvent::INPUT, {{"do", "resume"}}));
  ASSERT_EQ(pauses.size(), 2u);
  ASSERT_EQ(resumes.size(), 2u);
  const int level = run.Find(Line(sim::TraceEvent::SCENE_LOAD, {{"index", 1}}));
  ASSERT_GT(level, resumes[0]);
  ASSERT_GT(pauses[1], level);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // No frame is ticked in the background.
    EXPECT_EQ(run.At(pauses[i])["frame"], run.At(resumes[i])["frame"]);
    EXPECT_EQ(run.At(pauses[i])["t"], run.At(resumes[i])["t"]);
  }
  // The start-up's own activation comes before the menu's pause; the menu's resume adds none.
  EXPECT_LT(run.Find(Line(sim::TraceEvent::SOCIAL_CALL, {{"name", "ActivateApp"}})), pauses[0]);
  EXPECT_TRUE(run.FindAll(Line(sim::TraceEvent::SOCIAL_CALL, {{"name", "ActivateApp"}}), pauses[0], level).empty());
  // The level's resume reports one, in the frame it comes back.
  const auto activations = run.FindAll(Line(sim::TraceEvent::SOCIAL_CALL, {{"name", "ActivateApp"}}), pauses[1]);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(run.At(activations[0])["frame"], run.At(resumes[1])["frame"]);
}

}  // namespace

namespace {

// An advertisement longer than the old budget for the whole run (ten device seconds per game
// second plus ten minutes) still plays to its end: game time standing still for it is no freeze.
TEST(AppPause, AnAdvertisementLongerThanTenMinutesFinishesAndTheRunEnds) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      // The first pass is free; standing on in the gate asks for the paid one.
      R"({"t": 2.0, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads viewer=watch,display=700 --fps 10 --seconds 13"));
  const int shown = run.Find(scenario::Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowRewardedAd"}}));
  ASSERT_GE(shown, 0);
  const int hidden = run.Find(scenario::Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdHidden"}}), shown);
  ASSERT_GT(hidden, shown);
  EXPECT_EQ(run.lines.back()["event"], sim::TraceEvent::SIM_END);
}

}  // namespace
