/*
 * Builds a scene with a frame-rate cap and checks when the clock changes: loading leaves it alone,
 * the first frame switches vertical sync off and sets the target rate, and the next frame's step
 * follows that rate. The settings start at 45, which no case asks for, so a cap that did nothing
 * would show.
 */
#include "game/scene/fps_clamper.h"

#include <gtest/gtest.h>

#include "content/dressing/dressing_parts.h"
#include "dressing_world.h"

namespace {

TEST(FPSClamper, SwitchesVerticalSyncOffAndSetsTheTargetFrameRateBeforeTheFirstFrame) {
  struct Case {
    const char* name;
    int maxFPS;
  };
  const Case cases[] = {{"the scenes' own 60", content::SCENE_MAX_FPS}, {"a slower 30", 30}, {"a faster 120", 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application::Settings settings;
    settings.targetFrameRate = 45;
    DressingWorld w([&](engine::Scene& s) { content::BuildFrameRateCap(s, c.maxFPS); }, true, settings);
    engine::Time& time = w.app.GetTime();
    EXPECT_EQ(time.TargetFrameRate(), 45) << "nothing changes before the first frame";
    // Non-zero on purpose, so the 0 expected after the frame has to be written during it.
    time.SetVSyncCount(1);
    w.app.RunFrames(1);
    EXPECT_EQ(time.VSyncCount(), 0);
    EXPECT_EQ(time.TargetFrameRate(), c.maxFPS);
    // A headless run steps at the capped rate from then on.
    w.app.RunFrames(1);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / static_cast<float>(c.maxFPS));
  }
}

TEST(FPSClamper, DefaultsToSixty) {
  engine::Application app;
  auto& clamper = app.ActiveScene().CreateObject("Cap").AddComponent<Kelvane::FPSClamper>();
  EXPECT_EQ(clamper.MaxFPS(), 60);
  app.GetTime().SetTargetFrameRate(25);
  app.RunFrames(1);
  EXPECT_EQ(app.GetTime().TargetFrameRate(), 60);
}

}  // namespace
