#pragma once
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {
class Application;
class SimulatedAdMediation;
}  // namespace engine

namespace play {

class SceneRenderer;

// The simulated banner advertisements, drawn where and while the game shows them (at the top or
// the bottom of the screen, centred), over the game and under the full-screen panels. A press on
// a banner is the banner's.
class BannerPanel {
 public:
  // The screen rectangle of a banner at the top (or the bottom) of a screen (origin bottom left).
  static engine::Rect RectFor(engine::Vector2 screen, bool top);

  explicit BannerPanel(engine::Application& app) : _app(app) {}

  bool TryPress(engine::Vector2 at, engine::Vector2 screen) const;
  void Draw(SceneRenderer& renderer, engine::Vector2 screen) const;

 private:
  engine::SimulatedAdMediation* Ads() const;
  engine::Application& _app;
};

}  // namespace play
