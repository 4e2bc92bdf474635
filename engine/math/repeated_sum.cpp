#include "engine/math/repeated_sum.h"

#include <bit>
#include <cmath>

namespace engine {

double AddRepeatedly(double value, double step, int64_t count) {
  if (count <= 0) return value;
  // Adding zero changes at most the sign of a zero, at the first addition.
  if (step == 0) return value + step;
  if (!(step > 0) || !std::isfinite(step)) {
    for (int64_t k = 0; k < count; ++k) value += step;
    return value;
  }
  while (count > 0) {
    // In [top / 2, top) doubles are the multiples of `spacing`. An addition whose exact sum has
    // both neighbouring multiples at or below `top` rounds to the nearer one: it adds `step`
    // rounded to a multiple of the spacing, the same each time, unless it lies half-way.
    const uint64_t biased = std::bit_cast<uint64_t>(value) >> 52;  // sign clear: value >= 0 here
    if (!(value > 0) || biased < 53 || biased >= 2046) {
      // Zero, negative, tiny, huge or not a number: one addition at a time.
      value += step;
      --count;
      continue;
    }
    const double top = std::bit_cast<double>((biased + 1) << 52);
    const double spacing = std::bit_cast<double>((biased - 52) << 52);
    const double steps = step / spacing;          // exact: scaled by a power of two
    const double room = (top - value) / spacing;  // exact: a whole number up to 2^52
    if (!(steps < room) || steps - std::floor(steps) == 0.5) {
      value += step;
      --count;
      continue;
    }
    const auto rounded = static_cast<int64_t>(std::nearbyint(steps));
    if (rounded == 0) return value;  // each addition rounds back to the value
    const int64_t fit = (static_cast<int64_t>(room) - 1) / rounded;
    if (fit == 0) {
      value += step;
      --count;
      continue;
    }
    const int64_t taken = fit < count ? fit : count;
    value += static_cast<double>(taken * rounded) * spacing;  // exact: a multiple below top
    count -= taken;
  }
  return value;
}

}  // namespace engine
