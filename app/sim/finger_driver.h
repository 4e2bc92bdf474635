#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/control_locator.h"
#include "engine/math/vector2.h"

namespace engine {
class Application;
}

namespace sim {

// A control named in a script is not on screen.
class ControlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Acts like fingers on the screen: turns stick, tap, press, release and drag inputs into
// pointer events at the places the interface reports for its controls.
class FingerDriver {
 public:
  static constexpr const char* JOYSTICK = "Joystick";

  explicit FingerDriver(engine::Application& app) : _app(app) {}

  // Holds the floating joystick at (h, v) in [-1, 1]; (0, 0) lifts the finger.
  // False when the scene has no joystick (the input has nowhere to go).
  bool Stick(float h, float v);
  void Tap(const std::string& control);
  void Press(const std::string& control);
  void Release(const std::string& control);
  // Drags the view by (dx, dy) pixels, spread evenly over `seconds` of frames (one frame for 0).
  void Drag(float dx, float dy, double seconds);
  // Per frame, before the application ticks: moves drags on and lifts taps.
  void Step(float frameSeconds);
  // Keeps a finger on the open screen and moves it by (dx, dy) pixels this frame, as a person
  // turning the view does; LiftView lifts it.
  void MoveView(float dx, float dy);
  void LiftView();
  void ReleaseAll();

 private:
  engine::IControlLocator::Area Locate(const std::string& control) const;
  void Send(int kind, int pointer, engine::Vector2 at);

  struct Drag_ {
    engine::Vector2 start, delta, at;
    double seconds = 0, elapsed = 0;
    int pointer = 0;
  };
  engine::Application& _app;
  std::optional<engine::Vector2> _stickCentre;
  std::map<std::string, std::pair<int, engine::Vector2>> _pressed;
  std::map<int, engine::Vector2> _tapsToLift;
  std::optional<Drag_> _drag;
  std::optional<engine::Vector2> _viewFinger;
  int _nextPointer = 2;
};

}  // namespace sim
