// The window's clock (speed, pause, single steps, fast-forward), its synthesised sounds and the
// banner's place on screens of any shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/play/banner_panel.h"
#include "app/play/play_options.h"
#include "app/play/sound_player.h"
#include "app/play/time_controls.h"

namespace {

using play::TimeControls;

TEST(TimeControls, PlansStepsForEachSpeed) {
  // What one call of PlanFrame should return: how many simulation steps to run, the length of
  // each, and the factor by which the wait between frames is stretched.
  struct Case {
    double speed;
    bool fixedStep;
    int steps;
    double seconds;
    double periodScale;
  };
  // A real frame of 1/50 s at 60 frames per second.
  const Case cases[] = {
      {1, false, 1, 0.02, 1},      {1, true, 1, 1.0 / 60, 1}, {0.5, false, 1, 0.01, 1},
      {0.5, true, 1, 1.0 / 60, 2}, {4, false, 4, 0.02, 1},    {4, true, 4, 1.0 / 60, 1},
  };
  // With free steps, half speed shortens the step: 0.02 x 0.5 = 0.01 s. With fixed steps the
  // length must stay 1/60 s, so the period doubles instead. At speed 4 both modes run four steps
  // of unchanged length.
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + (c.fixedStep ? " fixed" : ""));
    TimeControls time(60, c.speed, c.fixedStep);
    const auto plan = time.PlanFrame(0.02);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_NEAR(plan.seconds, c.seconds, 1e-9);
    EXPECT_NEAR(plan.periodScale, c.periodScale, 1e-9);
    EXPECT_FALSE(plan.untilBudget);
    EXPECT_TRUE(plan.paced);
  }
  // The fastest speed has no step count to check: steps run until the frame's time budget is
  // spent, without pacing. Each is 1/60 s even though the real frame took 0.5 s.
  TimeControls fastest(60, TimeControls::FASTEST, false);
  const auto plan = fastest.PlanFrame(0.5);
  EXPECT_TRUE(plan.untilBudget);
  EXPECT_FALSE(plan.paced);
  EXPECT_NEAR(plan.seconds, 1.0 / 60, 1e-9);
  // A stall counts as a tenth of a second, not more.
  EXPECT_NEAR(TimeControls(60, 1, false).PlanFrame(3).seconds, 0.1, 1e-9);
}

TEST(TimeControls, PausesStepsOneFrameAtATimeAndResumes) {
  TimeControls time(60, 1, false);
  time.TogglePause();
  EXPECT_EQ(time.Label(), "Paused");
  EXPECT_EQ(time.PlanFrame(0.02).steps, 0);
  // The request is used up by the next plan, and its step is one nominal frame of 1/60 s, not the
  // 0.02 s that really passed.
  time.StepOneFrame();
  const auto step = time.PlanFrame(0.02);
  EXPECT_EQ(step.steps, 1);
  EXPECT_NEAR(step.seconds, 1.0 / 60, 1e-9);
  EXPECT_EQ(time.PlanFrame(0.02).steps, 0) << "one step per key press";
  time.TogglePause();
  time.StepOneFrame();  // only while paused
  EXPECT_EQ(time.PlanFrame(0.02).steps, 1);
  EXPECT_EQ(time.Label(), "");
}

TEST(TimeControls, FastForwardGoesRoundFromTheStartSpeed) {
  TimeControls time(60, 1, false);
  std::vector<std::string> labels;
  // Five presses make a full round: four faster settings, then the start speed, whose label is
  // empty at normal speed.
  for (int i = 0; i < 5; ++i) {
    time.CycleFastForward();
    labels.push_back(time.Label());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"x2", "x4", "x8", "Fastest", ""}));
  TimeControls fromFour(60, 4, false);
  fromFour.CycleFastForward();
  EXPECT_EQ(fromFour.Label(), "x8") << "rounds no faster than the start speed are skipped";
}

TEST(PlayOptions, SpeedAsInTheSimulatorAndFastestForAScreenshot) {
  std::string error;
  bool help = false;
  auto o = play::ParsePlayOptions({"--speed", "1"}, error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->speed, 1);
  // A screenshot without a speed runs as fast as it can; the case after this one shows that an
  // explicit --speed wins.
  o = play::ParsePlayOptions({"--screenshot", "x.png", "--at", "5"}, error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->speed, TimeControls::FASTEST);
  o = play::ParsePlayOptions({"--screenshot", "x.png", "--at", "5", "--speed", "2"}, error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->speed, 2);
  // A negative number, a word, and "inf", which common number parsers accept and so needs a check
  // of its own.
  for (const char* bad : {"-1", "fast", "inf"})
    EXPECT_FALSE(play::ParsePlayOptions({"--speed", bad}, error, help)) << bad;
}

TEST(SoundPlayer, SynthesisesEachClipShortAndWithinRange) {
  struct Case {
    const char* clip;
    double shortest, longest;
  };
  // The last name matches no known clip and must still give a usable sound.
  for (const Case& c : {Case{"footstep_1", 0.05, 0.2}, Case{"footstep_3", 0.05, 0.2}, Case{"shot_1", 0.15, 0.4},
                        Case{"shot_2", 0.15, 0.4}, Case{"anything_else", 0.05, 0.3}}) {
    SCOPED_TRACE(c.clip);
    const auto samples = play::SoundPlayer::Synthesise(c.clip);
    // One sample per tick of the rate, so the count divided by the rate is the length in seconds.
    const double seconds = static_cast<double>(samples.size()) / play::SoundPlayer::SAMPLE_RATE;
    EXPECT_GE(seconds, c.shortest);
    EXPECT_LE(seconds, c.longest);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << "too quiet to hear";
    EXPECT_LE(peak, 1.0f);
    // It fades out: the last tenth is far quieter than the peak.
    float tail = 0;
    // Multiplying before dividing keeps the integer start exact: of 1000 samples it checks 900 to
    // 999, which must stay under a fifth of the peak.
    for (size_t i = samples.size() * 9 / 10; i < samples.size(); ++i) tail = std::max(tail, std::abs(samples[i]));
    EXPECT_LT(tail, peak * 0.2f);
  }
  // Whole sample vectors are compared, so synthesis must depend on the clip's name alone, not on
  // time or chance.
  EXPECT_NE(play::SoundPlayer::Synthesise("shot_1"), play::SoundPlayer::Synthesise("shot_2")) << "variants differ";
  EXPECT_EQ(play::SoundPlayer::Synthesise("shot_1"), play::SoundPlayer::Synthesise("shot_1")) << "the same each start";
}

TEST(BannerPanel, SitsCentredAtItsEdgeOnNarrowWideAndTallScreens) {
  for (engine::Vector2 screen : {engine::Vector2{1920, 1080}, engine::Vector2{607, 1080}, engine::Vector2{3840, 1080},
                                 engine::Vector2{480, 1080}}) {
    SCOPED_TRACE(std::to_string(screen.x));
    for (bool top : {true, false}) {
      const engine::Rect r = play::BannerPanel::RectFor(screen, top);
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.width, screen.x + 0.01f);
      EXPECT_NEAR(r.x + r.width * 0.5f, screen.x * 0.5f, 0.01f);
      // y points up: a top banner's upper edge lies on the screen's height, a bottom banner's
      // lower edge on 0.
      EXPECT_NEAR(top ? r.y + r.height : r.y, top ? screen.y : 0, 0.01f);
      // On these screens, 1080 high, the banner must stay under 162.
      EXPECT_LT(r.height, screen.y * 0.15f);
    }
  }
}

}  // namespace
