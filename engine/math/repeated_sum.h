#pragma once
#include <cstdint>

namespace engine {

// `value` after `count` additions of `step`, bit for bit as `for (...) value += step;` gives it,
// in a few steps for each power of two the sum passes instead of one for each addition: a clock
// that was not run for many frames catches up at once.
double AddRepeatedly(double value, double step, int64_t count);

}  // namespace engine
