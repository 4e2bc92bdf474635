#pragma once
#include "engine/services/date_time.h"

namespace engine {

class Application;

// The device's local date-time. Game code reads "now" here, never from the wall clock, so
// runs are reproducible: the simulator sets the reading, tests choose it.
class ILocalClock {
 public:
  virtual ~ILocalClock() = default;
  virtual DateTime Now() const = 0;

  // The application's clock service; installs the simulated clock at its default start when
  // none is set.
  static ILocalClock& Of(Application& app);
};

}  // namespace engine
