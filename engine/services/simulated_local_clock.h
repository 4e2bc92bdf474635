#pragma once
#include <string>

#include "engine/services/local_clock.h"

namespace engine {

class Time;

// A device clock that reads `start` when the application starts and then runs with the
// application's real (unscaled) time, as a phone's clock runs on while the game is paused.
class SimulatedLocalClock : public ILocalClock {
 public:
  // The reading when nothing else is chosen: a fixed instant, so runs are deterministic.
  static constexpr const char* DEFAULT_START = "2025-01-01T12:00:00.0000000+00:00";

  SimulatedLocalClock(DateTime start, const Time& time) : _start(start), _time(time) {}
  static DateTime DefaultStart();

  DateTime Now() const override;
  // Sets what the clock reads now (later readings run on from here).
  void Set(DateTime now);

 private:
  DateTime _start;
  const Time& _time;
  double _startUnscaled = 0;
};

}  // namespace engine
