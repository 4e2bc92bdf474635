#pragma once
#include <optional>
#include <string>

#include "engine/core/control_locator.h"
#include "engine/math/vector2.h"

namespace engine {
class Application;
}

namespace play {

// Keyboard conveniences that act as a finger on the on-screen controls, so the game sees the same
// pointer events as from a touch: WASD or the arrows hold the joystick, space taps Jump, J holds
// Attack, Esc taps the level's menu button (or loads the main menu when there is none).
class KeyboardControls {
 public:
  enum class Key { Up, Down, Left, Right, Jump, Attack, Menu };
  static constexpr int STICK_POINTER = 2'000'000;
  static constexpr int JUMP_POINTER = 2'000'001;
  static constexpr int ATTACK_POINTER = 2'000'002;
  static constexpr int MENU_POINTER = 2'000'003;

  explicit KeyboardControls(engine::Application& app) : _app(app) {}

  void SetKey(Key key, bool down);
  // Per frame, before the application ticks: queues the pointer events the held keys stand for.
  void Step();
  // The stick's deflection the keys ask for, each axis in [-1, 1], diagonals of length 1.
  engine::Vector2 StickDirection() const;

 private:
  std::optional<engine::IControlLocator::Area> Find(const char* control) const;
  void Send(int kind, int pointer, engine::Vector2 at);
  void TapOnce(const char* control, int pointer);

  engine::Application& _app;
  bool _up = false, _down = false, _left = false, _right = false, _attack = false;
  bool _jumpWanted = false, _menuWanted = false;
  // A finger on the joystick: where it went down, its reach and the scene it was put down in.
  struct StickFinger {
    engine::Vector2 centre, reach, at;
    int scene = -1;
  };
  std::optional<StickFinger> _stick;
  std::optional<engine::Vector2> _attackAt;
  int _attackScene = -1;
  std::optional<std::pair<int, engine::Vector2>> _tapsToLift[2];
};

}  // namespace play
