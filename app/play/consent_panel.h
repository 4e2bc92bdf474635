#pragma once
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace engine {
class Application;
class SimulatedConsent;
}  // namespace engine

namespace play {

class SceneRenderer;

// The simulated consent form, for the person at the window: a box with Accept and Decline over the
// game while the consent service waits for the person's answer.
class ConsentPanel {
 public:
  // Where the panel's parts are on a screen of `screen` pixels (origin bottom left, y up).
  struct Layout {
    engine::Rect box, accept, decline;
    float scale = 1;
  };
  static Layout LayoutFor(engine::Vector2 screen);

  explicit ConsentPanel(engine::Application& app) : _app(app) {}

  // The form waits for the person's answer.
  bool IsShowing() const;
  // The form is on screen: waiting for the person or for the simulated answer.
  bool IsUp() const;
  // A press while up: answers when it lands on a button and the person is asked. True when the
  // panel took the press (any press while it is up: the game under it gets none).
  bool TryPress(engine::Vector2 at, engine::Vector2 screen);
  void Draw(SceneRenderer& renderer, engine::Vector2 screen) const;

 private:
  engine::SimulatedConsent* Consent() const;
  engine::Application& _app;
};

}  // namespace play
