#include "app/play/time_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace play {

namespace {
// A frame longer than this (a stall: the window dragged, the machine busy) counts as this long,
// so the game does not leap.
constexpr double LONGEST_FRAME = 0.1;
}  // namespace

TimeControls::TimeControls(int fps, double speed, bool fixedStep)
    : _fps(std::max(1, fps)), _startSpeed(speed), _speed(speed), _fixedStep(fixedStep) {}

void TimeControls::CycleFastForward() {
  ++_fastForward;
  if (_fastForward >= static_cast<int>(std::size(FAST_FORWARD))) _fastForward = -1;
  // Rounds at or below the start speed say nothing new: skip them.
  while (_fastForward >= 0 && _startSpeed != FASTEST && FAST_FORWARD[_fastForward] != FASTEST &&
         FAST_FORWARD[_fastForward] <= _startSpeed)
    ++_fastForward;
  if (_startSpeed == FASTEST) _fastForward = -1;
  _speed = _fastForward < 0 ? _startSpeed : FAST_FORWARD[_fastForward];
}

std::string TimeControls::Label() const {
  if (_paused) return "Paused";
  if (_speed == _startSpeed) return "";
  if (Fastest()) return "Fastest";
  char text[32];
  std::snprintf(text, sizeof text, "x%g", _speed);
  return text;
}

TimeControls::Plan TimeControls::PlanFrame(double realSeconds) {
  const double step = 1.0 / _fps;
  Plan plan;
  if (_paused) {
    plan.steps = _stepWanted ? 1 : 0;
    plan.seconds = step;
    _stepWanted = false;
    return plan;
  }
  if (Fastest()) {
    plan.untilBudget = true;
    plan.seconds = step;
    plan.paced = false;
    return plan;
  }
  // Faster than real time runs several steps of a real frame's length, so each step stays as
  // long as at real time. Slower runs one shorter step, or with fixed steps waits longer.
  plan.steps = std::max(1, static_cast<int>(std::lround(_speed)));
  if (_fixedStep) {
    plan.seconds = step;
    plan.periodScale = _speed < 1 ? 1 / _speed : 1;
  } else {
    plan.seconds = std::clamp(realSeconds, 0.0, LONGEST_FRAME) * _speed / plan.steps;
  }
  return plan;
}

}  // namespace play
