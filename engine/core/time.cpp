#include "engine/core/time.h"

#include <algorithm>

namespace engine {

namespace {

// A frame time within this share of a tick of a whole number of ticks is that number: a frame of
// 1/60 s given as a float is 1200 ticks and a little, and the little must not pile up.
constexpr double SNAP_TICKS = 0.01;

// Whole ticks of `exact` (in ticks, carry included), keeping the rest in `carry`.
int64_t TakeWholeTicks(double exact, double& carry) {
  const int64_t ticks = std::llround(exact);
  const double rest = exact - static_cast<double>(ticks);
  carry = std::fabs(rest) < SNAP_TICKS ? 0.0 : rest;
  return std::max<int64_t>(ticks, 0);
}

}  // namespace

int64_t Time::Advance(double realSeconds) {
  const double seconds = std::clamp(realSeconds, 0.0, static_cast<double>(MAXIMUM_DELTA_TIME));
  const double ticks = seconds * static_cast<double>(TICKS_PER_SECOND);
  _unscaledDeltaTicks = TakeWholeTicks(ticks + _unscaledCarry, _unscaledCarry);
  _unscaledTicks += _unscaledDeltaTicks;
  if (_timeScale == 1.0f) {
    _deltaTicks = _unscaledDeltaTicks;
  } else {
    _deltaTicks = TakeWholeTicks(static_cast<double>(_unscaledDeltaTicks) * _timeScale + _scaledCarry, _scaledCarry);
  }
  _gameTicks += _deltaTicks;
  ++_frameCount;
  return _deltaTicks;
}

}  // namespace engine
