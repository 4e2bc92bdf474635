#pragma once
#include <string>

#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {
class Application;
class SimulatedAdMediation;
}  // namespace engine

namespace play {

class SceneRenderer;

// The simulated full-screen advertisement, for the person at the window: a panel with a countdown
// of the display time and a close button. Closing before the end closes the advertisement early;
// waiting to the end watches it (a rewarded one pays).
class AdPanel {
 public:
  struct Layout {
    engine::Rect close;
    float scale = 1;
  };
  static Layout LayoutFor(engine::Vector2 screen);

  explicit AdPanel(engine::Application& app) : _app(app) {}

  // The person's advertisement is on screen, waiting for them.
  bool IsShowing() const;
  // Any full-screen advertisement covers the window (also the simulated viewer's).
  bool IsUp() const;
  // What a rewarded advertisement shown with this placement pays, for the panel to say.
  static std::string RewardText(const std::string& placement);
  // Runs the countdown on the device's real time; ends the advertisement as watched at zero.
  void Step(double realSeconds);
  // Any press while showing is the panel's; one on the close button closes early.
  bool TryPress(engine::Vector2 at, engine::Vector2 screen);
  void Draw(SceneRenderer& renderer, engine::Vector2 screen) const;
  double SecondsLeft() const { return _secondsLeft; }

 private:
  engine::SimulatedAdMediation* Ads() const;
  engine::Application& _app;
  bool _counting = false;
  double _secondsLeft = 0;
};

}  // namespace play
