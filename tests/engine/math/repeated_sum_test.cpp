#include "engine/math/repeated_sum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <random>

namespace {

double OneByOne(double value, double step, int64_t count) {
  for (int64_t k = 0; k < count; ++k) value += step;
  return value;
}

void ExpectSameBits(double value, double step, int64_t count) {
  const double want = OneByOne(value, step, count);
  const double got = engine::AddRepeatedly(value, step, count);
  EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
      << value << " + " << count << " x " << step << ": " << got << " instead of " << want;
}

// Edges: zeros of both signs, steps too small to move the value, steps half a spacing (ties
// to even), sums crossing powers of two, subnormals, negative and infinite steps.
TEST(AddRepeatedly, MatchesAdditionOneByOneAtTheEdges) {
  struct Case {
    double value, step;
    int64_t count;
  };
  const Case cases[] = {
      {0.0, 1.0 / 60, 5000},
      {-0.0, 0.0, 3},
      {-0.0, 1e-3, 7},
      {1.0, 0x1p-54, 100},          // under half a spacing: no move
      {1.0, 0x1p-53, 100},          // exactly half: ties to even
      {1.0 + 0x1p-52, 0x1p-53, 9},  // half, from an odd value
      {1.0, 0x1p-53 + 0x1p-60, 50},
      {0.75, 0.125, 40},  // crosses 1, 2 and 4 on exact steps
      {1.0 - 0x1p-53, 0x1p-53, 4},
      {DBL_MIN / 4, DBL_MIN / 3, 20},
      {3.0, -0.01, 500},
      {3.0, INFINITY, 2},
      {1e300, 1e299, 100},
      {0.5, 1.0 / 60 * 0.9, 100000},
      {12.25, 1.0 / 30, 0},
  };
  for (const Case& c : cases) ExpectSameBits(c.value, c.step, c.count);
}

// Clock-like sums: frame times and speeds as a game has them, over long runs.
TEST(AddRepeatedly, MatchesAdditionOneByOneOverLongRuns) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> value(0, 40), rate(0, 3);
  std::uniform_int_distribution<int64_t> count(1, 20000);
  const float frames[] = {1.0f / 60, 1.0f / 30, 1.0f / 120, 0.0125f};
  for (int i = 0; i < 400; ++i) {
    const double step = static_cast<double>(frames[i % 4]) * (i % 5 == 0 ? 1.0 : rate(random));
    ExpectSameBits(i % 3 == 0 ? 0.0 : value(random), step, count(random));
  }
}

}  // namespace
