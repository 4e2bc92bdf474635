// The levels' interface on screens of every shape: the parts that share the top of the screen
// (the Menu button, the countdowns under it, the timed level's clock and leaderboard, the
// banner's place, the kill feed and the flag news) stay inside the screen and clear of each other.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/play/banner_panel.h"
#include "app/sim/simulator.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_walk.h"

namespace play::test {
namespace {

using engine::Rect;
using engine::Vector2;

bool Overlap(Rect a, Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The screen rectangles of the named interface objects in a level a few frames in.
std::map<std::string, Rect> RectsIn(int scene, Vector2 screen, const std::vector<std::string>& names) {
  sim::SimOptions options;
  options.scene = scene;
  options.seconds = 0.5;
  options.progress = false;
  options.quiet = true;
  sim::Simulator simulator(options);
  simulator.App().GetInput().SetScreenSize(screen);
  std::string error;
  EXPECT_TRUE(simulator.Prepare(error)) << error;
  while (!simulator.Finished()) EXPECT_TRUE(simulator.StepFrame(1.0 / 60, error)) << error;
  std::map<std::string, Rect> rects;
  engine::UiWalk::ForEach(simulator.App(), [&](const engine::UiVisit& v) {
    for (const std::string& name : names)
      if (v.object->Name() == name && v.screenSpace) rects[name] = v.VisibleScreenRect();
  });
  EXPECT_TRUE(simulator.Finish(error)) << error;
  return rects;
}

TEST(WindowLayout, TheTopOfTheScreenHoldsTogetherInLandscapeAndPortrait) {
  struct Level {
    int scene;
    std::vector<std::string> parts;
  };
  const Level levels[] = {
      {3, {"MainMenuButton", "InvisibilityTimer", "SpeedUpTimer", "SmallBoard", "LevelTimer", "KillFeed"}},
      {2, {"KillFeed", "FlagNewsText"}},
  };
  // A 16:9 landscape phone, and phones held upright (the interface is 1080 units across them).
  for (const Vector2 screen : {Vector2{1920, 1080}, Vector2{1080, 1920}, Vector2{1080, 2340}}) {
    for (const Level& level : levels) {
      SCOPED_TRACE("scene " + std::to_string(level.scene) + " on " + std::to_string(static_cast<int>(screen.x)) +
                   " x " + std::to_string(static_cast<int>(screen.y)));
      std::map<std::string, Rect> rects = RectsIn(level.scene, screen, level.parts);
      if (level.scene == 3) rects["banner"] = BannerPanel::RectFor(screen, true);
      ASSERT_EQ(rects.size(), level.parts.size() + (level.scene == 3 ? 1 : 0)) << "a part is missing";
      for (auto a = rects.begin(); a != rects.end(); ++a) {
        const Rect r = a->second;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
            << a->first << " runs off the screen";
        for (auto b = std::next(a); b != rects.end(); ++b)
          EXPECT_FALSE(Overlap(a->second, b->second)) << a->first << " and " << b->first << " overlap";
      }
    }
  }
}

}  // namespace
}  // namespace play::test
