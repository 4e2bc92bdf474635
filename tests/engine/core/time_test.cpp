/*
 * Checks the arithmetic of the engine clock: an Application is driven frame by frame, with
 * RunFrames or Tick, and its clock is then compared with the sum of the frame times. The clock
 * counts whole ticks, so totals can be tested for exact equality at frame rates whose frames fill
 * whole ticks.
 */
#include "engine/core/time.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"

namespace {

using engine::Time;

TEST(Time, FramesAtTheUsualRatesAddUpToWholeSecondsExactly) {
  for (int fps : {30, 60, 90, 120, 144}) {
    SCOPED_TRACE(fps);
    engine::Application app(engine::Application::Settings{1, fps});
    app.RunFrames(fps * 300);  // five minutes
    EXPECT_EQ(app.GetTime().LevelTime(), 300.0);
    EXPECT_EQ(app.GetTime().GameTime(), 300.0);
    EXPECT_FALSE(Time::IsLater(app.GetTime().LevelTime(), 300.0));
    app.RunFrames(1);
    EXPECT_TRUE(Time::IsLater(app.GetTime().LevelTime(), 300.0));
  }
}

TEST(Time, AFrameTimeGivenAsAFloatStillCountsWholeTicks) {
  engine::Application app;
  for (int i = 0; i < 60 * 60; ++i) app.Tick(1.0f / 60.0f);
  EXPECT_EQ(app.GetTime().GameTime(), 60.0) << "the float error of each frame must not pile up";
}

TEST(Time, UnevenFrameTimesKeepTheirRestForTheNextFrame) {
  engine::Application app;
  double real = 0;
  const double frames[] = {0.0071, 0.0213, 0.0167, 0.0333, 0.0049};
  for (int round = 0; round < 200; ++round)
    for (double f : frames) {
      app.Tick(f);
      real += f;
    }
  // The 1000 frames add up to 16.66 s. Carrying the rest bounds the error by half a tick for the
  // whole run; rounding each frame for itself could add up to far more.
  EXPECT_NEAR(app.GetTime().UnscaledTime(), real, 0.5 / Time::TICKS_PER_SECOND);
  EXPECT_NEAR(app.GetTime().GameTime(), real, 0.5 / Time::TICKS_PER_SECOND);
}

TEST(Time, LaterMeansAtLeastOneTickLater) {
  struct Case {
    double time;
    double mark;
    bool later;
  };
  const Case cases[] = {
      {1.0, 1.0, false},           {0.1 + 0.2, 0.3, false},  // the same instant, whatever the last bit says
      {5.0 + 1.0 / 60, 5.0, true}, {4.999, 5.0, false},     {0.3 + 0.7f, 1.0, false},  // a setting stored as a float
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(Time::IsLater(c.time, c.mark), c.later);
  }
}

}  // namespace
