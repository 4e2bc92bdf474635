/*
 * Derives the clock reading from an anchor: Now() adds the unscaled seconds passed since
 * _startUnscaled to _start. Set() moves both halves together; set to 12:00:00 at 50 s, the clock
 * reads 12:00:10 at 60 s.
 */
#include "engine/services/simulated_local_clock.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace engine {

DateTime SimulatedLocalClock::DefaultStart() { return *DateTime::TryParseRoundTrip(DEFAULT_START); }

DateTime SimulatedLocalClock::Now() const { return _start.AddSeconds(_time.UnscaledTime() - _startUnscaled); }

void SimulatedLocalClock::Set(DateTime now) {
  _start = now;
  _startUnscaled = _time.UnscaledTime();
}

ILocalClock& ILocalClock::Of(Application& app) {
  if (ILocalClock* clock = app.Service<ILocalClock>()) return *clock;
  auto clock = std::make_shared<SimulatedLocalClock>(SimulatedLocalClock::DefaultStart(), app.GetTime());
  // Taken before the move below leaves clock null.
  ILocalClock& ref = *clock;
  app.SetService<ILocalClock>(std::move(clock));
  return ref;
}

}  // namespace engine
