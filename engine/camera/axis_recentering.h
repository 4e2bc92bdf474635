#pragma once

namespace engine {

// Brings an axis back to the middle of its range when it has been left alone: after `waitTime`
// seconds without input or a written change, the value moves to the middle in `recenteringTime`
// seconds (game time).
struct AxisRecentering {
  bool enabled = false;
  float waitTime = 1.0f;
  float recenteringTime = 2.0f;
};

}  // namespace engine
