/*
 * Turns key states into presses, drags and releases on the on-screen controls. SetKey just records
 * the keys; Step compares them with the fingers it has put down (_stick, _attackAt, _tapsToLift)
 * and queues the events that bring the two into line. Stick, jump, attack and menu have their own
 * pointer numbers, so they can be held together.
 */
#include "app/play/keyboard_controls.h"

#include <cmath>

#include "content/object_names.h"
#include "engine/core/application.h"

namespace play {

using engine::PointerEvent;
using engine::Vector2;

namespace {
constexpr const char* JOYSTICK = content::ObjectNames::JOYSTICK;
constexpr const char* JUMP = content::ObjectNames::JUMP;
constexpr const char* ATTACK = content::ObjectNames::ATTACK;
// The menu buttons of the levels: the match's, and the big board's at the end of the timed level.
constexpr const char* MENU_BUTTONS[] = {content::ObjectNames::MAIN_MENU_BUTTON,
                                        content::ObjectNames::BIG_BOARD_MENU_BUTTON};
constexpr int MAIN_MENU_INDEX = 0;
}  // namespace

void KeyboardControls::SetKey(Key key, bool down) {
  switch (key) {
    case Key::Up: _up = down; break;
    case Key::Down: _down = down; break;
    case Key::Left: _left = down; break;
    case Key::Right: _right = down; break;
    case Key::Attack: _attack = down; break;
    // Key up does not clear the wish, so a key pressed and let go between two Steps still counts.
    // Step clears it.
    case Key::Jump: _jumpWanted = _jumpWanted || down; break;
    case Key::Menu: _menuWanted = _menuWanted || down; break;
  }
}

Vector2 KeyboardControls::StickDirection() const {
  Vector2 d{static_cast<float>(_right) - static_cast<float>(_left),
            static_cast<float>(_up) - static_cast<float>(_down)};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Opposite keys cancel to 0. Up with right gives (1, 1), length 1.41, scaled to about (0.71,
  // 0.71).
  return length > 1.0f ? d * (1.0f / length) : d;
}

std::optional<engine::IControlLocator::Area> KeyboardControls::Find(const char* control) const {
  const auto* locator = _app.Service<engine::IControlLocator>();
  return locator ? locator->Find(control) : std::nullopt;
}

void KeyboardControls::Send(int kind, int pointer, Vector2 at) {
  _app.GetInput().Queue(PointerEvent{static_cast<PointerEvent::Kind>(kind), pointer, at});
}

void KeyboardControls::TapOnce(const char* control, int pointer) {
  auto area = Find(control);
  if (!area) return;
  Send(static_cast<int>(PointerEvent::Kind::Press), pointer, area->centre);
  // The lift waits for the next Step, so press and release fall in different frames. Slot 0 is the
  // jump's, slot 1 the menu's.
  _tapsToLift[pointer == JUMP_POINTER ? 0 : 1] = std::make_pair(pointer, area->centre);
}

void KeyboardControls::Step() {
  constexpr int PRESS = static_cast<int>(PointerEvent::Kind::Press);
  constexpr int DRAG = static_cast<int>(PointerEvent::Kind::Drag);
  constexpr int RELEASE = static_cast<int>(PointerEvent::Kind::Release);
  const int scene = _app.Scenes().ActiveSceneIndex();
  // Lifts come first, so a new tap in this Step follows the release of the last one.
  for (auto& tap : _tapsToLift) {
    if (tap) Send(RELEASE, tap->first, tap->second);
    tap.reset();
  }

  // A finger put down in a scene that is gone is lifted; the new scene's control gets a new press.
  const Vector2 direction = StickDirection();
  if (_stick && (_stick->scene != scene || (direction.x == 0 && direction.y == 0))) {
    Send(RELEASE, STICK_POINTER, _stick->at);
    _stick.reset();
  }
  if (direction.x != 0 || direction.y != 0) {
    if (!_stick) {
      if (auto area = Find(JOYSTICK)) {
        _stick = StickFinger{area->centre, area->size * 0.5f, area->centre, scene};
        Send(PRESS, STICK_POINTER, area->centre);
      }
    }
    if (_stick) {
      // With a 200 x 200 joystick the reach is 100 each way, so up with right drags about 71 along
      // both axes from the centre.
      const Vector2 at = _stick->centre + Vector2{direction.x * _stick->reach.x, direction.y * _stick->reach.y};
      // A steady direction queues no further drags.
      if (at.x != _stick->at.x || at.y != _stick->at.y) {
        _stick->at = at;
        Send(DRAG, STICK_POINTER, at);
      }
    }
  }

  if (_attackAt && (!_attack || _attackScene != scene)) {
    // Lifted at the remembered place, since the button may no longer be found.
    Send(RELEASE, ATTACK_POINTER, *_attackAt);
    _attackAt.reset();
  }
  // The attack button shows only with a weapon in hand: a held J presses it once it appears.
  if (_attack && !_attackAt) {
    if (auto area = Find(ATTACK)) {
      _attackAt = area->centre;
      _attackScene = scene;
      Send(PRESS, ATTACK_POINTER, area->centre);
    }
  }

  if (_jumpWanted) TapOnce(JUMP, JUMP_POINTER);
  // Dropped even if no button was found, so a jump is not saved up for later.
  _jumpWanted = false;
  if (_menuWanted && scene != MAIN_MENU_INDEX) {
    bool tapped = false;
    // The first button found gets the tap, so the order of the names is their priority.
    for (const char* name : MENU_BUTTONS) {
      if (!Find(name)) continue;
      TapOnce(name, MENU_POINTER);
      tapped = true;
      break;
    }
    if (!tapped) _app.Scenes().LoadScene(MAIN_MENU_INDEX);
  }
  _menuWanted = false;
}

}  // namespace play
