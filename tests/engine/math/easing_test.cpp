/*
 * Compares the easing curves with known values, at compile time for a few of them and at run time
 * through Evaluate, then checks what holds for the whole set: fixed ends, clamping outside 0 to 1,
 * and names that parse back to their curve. The loops over the set cast 0 up to COUNT to Ease, so
 * the enum's values must be consecutive from 0.
 */
#include "engine/math/easing.h"

#include <gtest/gtest.h>

using engine::Ease;
namespace Easing = engine::Easing;

namespace {

// The curves are usable in constant expressions, and land exactly on their ends (the sine curves
// too, but only GCC folds std::sin at compile time).
static_assert(Easing::InQuad(0.5f) == 0.25f);
static_assert(Easing::OutQuad(0.5f) == 0.75f);
// 0.2 lies in the first arc, which is a plain parabola, so the result is 0.3025 with no offset to
// add.
static_assert(Easing::OutBounce(0.2f) == 7.5625f * 0.2f * 0.2f);
static_assert(Easing::Evaluate(Ease::OutElastic, 1.0f) == 1.0f);
static_assert(engine::DEFAULT_EASE == Ease::OutQuad);

struct Case {
  Ease ease;
  float t;
  float expected;
};

TEST(Easing, CurvesTakeTheirKnownValues) {
  // Several InOut curves are sampled in both halves: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at
  // 0.25 and, mirrored, 1 - 0.125 = 0.875 at 0.75. The four OutBounce rows fall one in each of its
  // arcs, and InBounce mirrors them: 1 - 0.765625 = 0.234375 at 0.5. Elastic and Back curves
  // overshoot, so expected values below 0 or above 1 are right for them.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InOutExpo, 0.75f, 0.984375f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.3f, 0.1f},
      {Ease::InOutCirc, 0.7f, 0.9f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.011969444f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.09968184f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.8f, 0.94f},
      {Ease::OutBounce, 0.95f, 0.98453125f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.75f, 0.8828125f},
      {Ease::Flash, 0.125f, 0.20457747f},
      {Ease::Flash, 0.25f, 0.25f},
      {Ease::Flash, 0.5f, 0.5f},
      {Ease::InFlash, 0.5f, 0.25f},
      {Ease::OutFlash, 0.5f, 0.75f},
      {Ease::InOutFlash, 0.25f, 0.20457747f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f);
  }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
  for (int i = 0; i < Easing::COUNT; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(Easing::Name(ease)));
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 2.0f), 1.0f);
    // Continuous at the ends: the curve itself approaches what Evaluate pins (the circle curves
    // meet their ends vertically, hence the loose bound).
    EXPECT_NEAR(Easing::Evaluate(ease, 1e-4f), 0.0f, 2e-2f);
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-4f), 1.0f, 2e-2f);
  }
}

TEST(Easing, FlashPulsesForwardAndJoinsItsOwnLoop) {
  float previous = 0;
  for (int i = 1; i <= 1000; ++i) {
    const float v = Easing::Evaluate(Ease::Flash, i / 1000.0f);
    // The slack of 1e-6 lets float rounding pass where the curve almost stands still, as around
    // 0.25.
    ASSERT_GE(v, previous - 1e-6f) << "never moves back, at " << i;
    ASSERT_LE(v, 1.0f);
    previous = v;
  }
  // Pauses half-way between surges, surges at the ends: the slope at the end equals the slope at
  // the start, so an endless loop turns without a hitch.
  const float h = 1e-3f;
  const float startSlope = Easing::Flash(h) / h;
  const float endSlope = (1.0f - Easing::Flash(1.0f - h)) / h;
  EXPECT_NEAR(startSlope, 2.0f, 1e-3f);
  EXPECT_NEAR(endSlope, startSlope, 1e-3f);
  // A central difference over 2h at 0.25, the pause between two surges: the slope has fallen from
  // 2 at the start to 0 here.
  EXPECT_NEAR((Easing::Flash(0.25f + h) - Easing::Flash(0.25f - h)) / (2 * h), 0.0f, 1e-3f);
}

TEST(Easing, NamesRoundTrip) {
  for (int i = 0; i < Easing::COUNT; ++i) {
    const Ease ease = static_cast<Ease>(i);
    // TryParse returns an optional, so a name it doesn't know compares unequal to the curve and
    // fails the check.
    EXPECT_EQ(Easing::TryParse(Easing::Name(ease)), ease);
  }
  EXPECT_EQ(Easing::TryParse("Bouncy"), std::nullopt);
  EXPECT_EQ(Easing::Name(Ease::OutBounce), "OutBounce");
}

}  // namespace
