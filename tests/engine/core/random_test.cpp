/*
 * Checks the random generator by drawing many values from fixed seeds, so that each run sees the
 * same numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

TEST(Random, SameSeedGivesTheSameSequence) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    // Two seeds may agree on a single draw, so one difference among the 100 is enough.
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, RangesKeepTheirBounds) {
  engine::Random r(7);
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3) << "upper bound is exclusive";
    sawMin |= v == -2;
    sawTop |= v == 2;
    float f = r.Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
    ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(r.Range(5, 5), 5) << "empty range gives its minimum";
  EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, FloatRangeReachesBothEnds) {
  // Value() maps the extreme 24-bit draws to exactly 0 and 1.
  engine::Random r(1);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = r.Value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With even draws, about 20 of the 200000 fall within 1e-4 of each end, so missing either end is
  // very unlikely.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
}

}  // namespace
