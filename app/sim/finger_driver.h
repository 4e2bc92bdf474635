#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/object_names.h"
#include "engine/core/block_pool.h"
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
//
// Two hands share the screen: the script's and the autopilot's. The script wins while it holds a
// control (the stick, a scripted view drag, a pressed button): the autopilot's input to that
// control is dropped until the script lets go, and a script press takes a button from the
// autopilot's finger.
class FingerDriver {
 public:
  enum class Hand { Script, Autopilot };
  static constexpr const char* JOYSTICK = content::ObjectNames::JOYSTICK;
  static constexpr const char* VIEW = "View";  // the open screen, in HeldByScript

  explicit FingerDriver(engine::Application& app) : _app(app) {}

  // Holds the floating joystick at (h, v) in [-1, 1]; (0, 0) lifts the finger.
  // False when the scene has no joystick (the input has nowhere to go).
  bool Stick(float h, float v, Hand hand = Hand::Script);
  void Tap(const std::string& control, Hand hand = Hand::Script);
  void Press(const std::string& control, Hand hand = Hand::Script);
  // Lifts the hand's own finger from the control (another hand's finger stays).
  void Release(const std::string& control, Hand hand = Hand::Script);
  bool IsPressed(const std::string& control, Hand hand) const;
  // The hand's finger holds the joystick now.
  bool HoldsStick(Hand hand) const { return _stickCentre.has_value() && _stickHand == hand; }
  // Drags the view by (dx, dy) pixels, spread evenly over `seconds` of frames (one frame for 0).
  void Drag(float dx, float dy, double seconds);
  // Per frame, before the application ticks: moves drags on and lifts taps.
  void Step(float frameSeconds);
  // The autopilot's view finger: kept on the open screen and moved by (dx, dy) pixels this frame,
  // as a person turning the view does; LiftView lifts it. Dropped (lifted) while a scripted drag runs.
  void MoveView(float dx, float dy);
  void LiftView();
  void ReleaseAll();
  // The controls the script holds now, in a fixed order: "Joystick", "View", then buttons by name.
  std::vector<std::string> HeldByScript() const;

 private:
  engine::IControlLocator::Area Locate(const std::string& control) const;
  void Send(int kind, int pointer, engine::Vector2 at);

  struct Drag_ {
    engine::Vector2 start, delta, at;
    double seconds = 0, elapsed = 0;
    int pointer = 0;
  };
  engine::Application& _app;
  struct Pressed {
    int pointer = 0;
    engine::Vector2 at;
    Hand hand = Hand::Script;
  };
  std::optional<engine::Vector2> _stickCentre;
  engine::Vector2 _stickReach;  // half the stick's size, found at the press
  Hand _stickHand = Hand::Script;
  // Presses and taps come and go all through a run: their nodes are pooled.
  std::map<std::string, Pressed, std::less<>, engine::PoolAllocator<std::pair<const std::string, Pressed>>> _pressed;
  std::map<int, engine::Vector2, std::less<>, engine::PoolAllocator<std::pair<const int, engine::Vector2>>> _tapsToLift;
  std::optional<Drag_> _drag;
  std::optional<engine::Vector2> _viewFinger;
  int _nextPointer = 2;
};

}  // namespace sim
