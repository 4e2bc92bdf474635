#include "app/sim/finger_driver.h"

#include <algorithm>

#include "engine/core/application.h"

namespace sim {

using engine::PointerEvent;
using engine::Vector2;

namespace {
constexpr int STICK_POINTER = 1;
constexpr int VIEW_POINTER = 0;
// The autopilot's own finger for turning the view, apart from scripted drags.
constexpr int AIM_POINTER = 1000;
}  // namespace

engine::IControlLocator::Area FingerDriver::Locate(const std::string& control) const {
  const auto* locator = _app.Service<engine::IControlLocator>();
  std::optional<engine::IControlLocator::Area> area;
  if (locator) area = locator->Find(control);
  if (!area) {
    throw ControlError("unknown control '" + control + "': no such control on screen in scene " +
                       std::to_string(_app.Scenes().ActiveSceneIndex()));
  }
  return *area;
}

void FingerDriver::Send(int kind, int pointer, Vector2 at) {
  _app.GetInput().Queue(PointerEvent{static_cast<PointerEvent::Kind>(kind), pointer, at});
}

bool FingerDriver::Stick(float h, float v, Hand hand) {
  // Each hand lifts only its own finger; the autopilot's does not move one the script holds.
  if (_stickCentre && _stickHand != hand && (hand == Hand::Autopilot || (h == 0 && v == 0))) return true;
  if (h == 0 && v == 0) {
    if (_stickCentre) Send(static_cast<int>(PointerEvent::Kind::Release), STICK_POINTER, *_stickCentre);
    _stickCentre.reset();
    return true;
  }
  // The stick is located once per press: a held finger moves on from where it went down.
  if (!_stickCentre) {
    const auto* locator = _app.Service<engine::IControlLocator>();
    auto area = locator ? locator->Find(JOYSTICK) : std::nullopt;
    if (!area) return false;
    _stickCentre = area->centre;
    _stickReach = area->size * 0.5f;
    Send(static_cast<int>(PointerEvent::Kind::Press), STICK_POINTER, *_stickCentre);
  }
  // A script taking the stick from the autopilot moves on from where its finger is.
  _stickHand = hand;
  const Vector2 reach = _stickReach;
  Send(static_cast<int>(PointerEvent::Kind::Drag), STICK_POINTER, *_stickCentre + Vector2{h * reach.x, v * reach.y});
  return true;
}

void FingerDriver::Tap(const std::string& control, Hand hand) {
  if (hand == Hand::Autopilot && IsPressed(control, Hand::Script)) return;
  Vector2 at = Locate(control).centre;
  int pointer = _nextPointer++;
  Send(static_cast<int>(PointerEvent::Kind::Press), pointer, at);
  _tapsToLift[pointer] = at;
}

void FingerDriver::Press(const std::string& control, Hand hand) {
  auto it = _pressed.find(control);
  if (it != _pressed.end()) {
    if (it->second.hand == hand || hand == Hand::Autopilot) return;
    // The script's finger replaces the autopilot's.
    Send(static_cast<int>(PointerEvent::Kind::Release), it->second.pointer, it->second.at);
    _pressed.erase(it);
  }
  Vector2 at = Locate(control).centre;
  int pointer = _nextPointer++;
  _pressed[control] = {pointer, at, hand};
  Send(static_cast<int>(PointerEvent::Kind::Press), pointer, at);
}

void FingerDriver::Release(const std::string& control, Hand hand) {
  auto it = _pressed.find(control);
  if (it == _pressed.end() || it->second.hand != hand) {
    Locate(control);  // an unknown name is still an error
    return;
  }
  Send(static_cast<int>(PointerEvent::Kind::Release), it->second.pointer, it->second.at);
  _pressed.erase(it);
}

bool FingerDriver::IsPressed(const std::string& control, Hand hand) const {
  auto it = _pressed.find(control);
  return it != _pressed.end() && it->second.hand == hand;
}

std::vector<std::string> FingerDriver::HeldByScript() const {
  std::vector<std::string> held;
  if (_stickCentre && _stickHand == Hand::Script) held.push_back(JOYSTICK);
  if (_drag) held.push_back(VIEW);
  for (const auto& [name, pressed] : _pressed)
    if (pressed.hand == Hand::Script) held.push_back(name);
  return held;
}

void FingerDriver::Drag(float dx, float dy, double seconds) {
  LiftView();  // the autopilot's view finger makes way
  if (_drag) Send(static_cast<int>(PointerEvent::Kind::Release), _drag->pointer, _drag->at);
  // Drags start on the open screen, right of centre, where no control sits.
  Vector2 screen = _app.GetInput().ScreenSize();
  Vector2 start{screen.x * 0.7f, screen.y * 0.5f};
  _drag = Drag_{start, {dx, dy}, start, seconds, 0, VIEW_POINTER};
  Send(static_cast<int>(PointerEvent::Kind::Press), VIEW_POINTER, start);
}

void FingerDriver::Step(float frameSeconds) {
  for (auto& [pointer, at] : _tapsToLift) Send(static_cast<int>(PointerEvent::Kind::Release), pointer, at);
  _tapsToLift.clear();
  if (_drag) {
    _drag->elapsed += frameSeconds;
    double f = _drag->seconds <= 0 ? 1.0 : std::min(1.0, _drag->elapsed / _drag->seconds);
    _drag->at = _drag->start + _drag->delta * static_cast<float>(f);
    Send(static_cast<int>(PointerEvent::Kind::Drag), _drag->pointer, _drag->at);
    if (f >= 1.0) {
      Send(static_cast<int>(PointerEvent::Kind::Release), _drag->pointer, _drag->at);
      _drag.reset();
    }
  }
}

void FingerDriver::MoveView(float dx, float dy) {
  if (_drag) {
    LiftView();
    return;
  }
  Vector2 screen = _app.GetInput().ScreenSize();
  Vector2 start{screen.x * 0.7f, screen.y * 0.5f};
  if (_viewFinger) {
    Vector2 next = *_viewFinger + Vector2{dx, dy};
    // Lift and put the finger down again before it would leave the screen.
    if (next.x < 0 || next.y < 0 || next.x > screen.x || next.y > screen.y) LiftView();
  }
  if (!_viewFinger) {
    _viewFinger = start;
    Send(static_cast<int>(PointerEvent::Kind::Press), AIM_POINTER, start);
  }
  *_viewFinger += Vector2{dx, dy};
  Send(static_cast<int>(PointerEvent::Kind::Drag), AIM_POINTER, *_viewFinger);
}

void FingerDriver::LiftView() {
  if (!_viewFinger) return;
  Send(static_cast<int>(PointerEvent::Kind::Release), AIM_POINTER, *_viewFinger);
  _viewFinger.reset();
}

void FingerDriver::ReleaseAll() {
  LiftView();
  Stick(0, 0, _stickHand);
  for (auto& [name, pressed] : _pressed)
    Send(static_cast<int>(PointerEvent::Kind::Release), pressed.pointer, pressed.at);
  _pressed.clear();
}

}  // namespace sim
