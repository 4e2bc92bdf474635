/*
 * Evaluate is the way in when the curve is chosen at run time: it settles both ends, then switches
 * to the function for the ease. The functions keep no state and do not clamp t themselves, so a
 * direct caller must stay within [0, 1]. The InOut curves pass through 0.5 at t = 0.5, where their
 * halves meet. The enum and NAMES form one table in the same order, which Name and TryParse read
 * in opposite directions.
 */
#pragma once
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/math/mathf.h"

// Easing curves: each maps progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1. The Back and
// Elastic curves leave [0, 1] in between. The flash family pulses: progress surges FLASH_COUNT
// times and pauses between surges, always moving forward, so a looping tween joins seamlessly.
namespace engine {

// The values double as indices into NAMES. A new ease needs its name at the same position there
// and a case in Evaluate.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// What a tween uses when it is given no ease.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

namespace Easing {

// Sets how far the Back curves swing outside [0, 1]: about a tenth for this value.
inline constexpr float BACK_OVERSHOOT = 1.70158f;
// Must be a whole number, so that the sine in Flash is back at 0 when t is 1 and the curve ends on
// 1.
inline constexpr float FLASH_COUNT = 2.0f;

constexpr float Linear(float t) { return t; }

constexpr float InSine(float t) { return 1.0f - std::cos(t * Mathf::PI * 0.5f); }
constexpr float OutSine(float t) { return std::sin(t * Mathf::PI * 0.5f); }
constexpr float InOutSine(float t) { return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f; }

constexpr float InQuad(float t) { return t * t; }
// Equal to 1 - (1 - t)², the In curve turned round.
constexpr float OutQuad(float t) { return t * (2.0f - t); }
constexpr float InOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  // In the second half u falls from 1 to 0, mirroring the first half: t = 0.25 gives 0.125, and t
  // = 0.75 gives u = 0.5 and 1 - 0.125 = 0.875. The higher powers below use the same u.
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u * 0.5f;
}

constexpr float InCubic(float t) { return t * t * t; }
constexpr float OutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}
constexpr float InOutCubic(float t) {
  // The factor makes this half reach 0.5 at the join: 4 · 0.125. The fourth and fifth powers need
  // 8 and 16 for the same reason.
  if (t < 0.5f) return 4.0f * t * t * t;
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u * u * 0.5f;
}

constexpr float InQuart(float t) { return t * t * t * t; }
constexpr float OutQuart(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u;
}
constexpr float InOutQuart(float t) {
  if (t < 0.5f) return 8.0f * t * t * t * t;
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u * u * u * 0.5f;
}

constexpr float InQuint(float t) { return t * t * t * t * t; }
constexpr float OutQuint(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u * u;
}
constexpr float InOutQuint(float t) {
  if (t < 0.5f) return 16.0f * t * t * t * t * t;
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u * u * u * u * 0.5f;
}

// At 0 the power is 2^-10, about 0.001 rather than 0, so that end is set by hand. OutExpo has the
// same gap at 1.
constexpr float InExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
constexpr float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
constexpr float InOutExpo(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
}

// Past t = 1 the root would be of a negative number and give NaN.
constexpr float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
constexpr float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
constexpr float InOutCirc(float t) {
  if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
  const float u = -2.0f * t + 2.0f;
  return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
}

constexpr float InElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // The power swells towards the end while the sine makes a full turn every 0.3 of t. The 10.75
  // shifts the phase so that the sine is -1 at t = 1, which brings the product to 1.
  return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * Mathf::PI / 3.0f));
}
constexpr float OutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * Mathf::PI / 3.0f)) + 1.0f;
}
constexpr float InOutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // One turn of the sine takes 0.225 of t here. With the shift of 11.125 it is -1 at t = 0.5, so
  // both halves give 0.5 there.
  constexpr float c = 2.0f * Mathf::PI / 4.5f;
  return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) * 0.5f
                  : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) * 0.5f + 1.0f;
}

constexpr float InBack(float t) {
  constexpr float c = BACK_OVERSHOOT;
  // The squared term wins at first and pulls the curve below zero: t = 0.4 gives about -0.1.
  return (c + 1.0f) * t * t * t - c * t * t;
}
constexpr float OutBack(float t) {
  constexpr float c = BACK_OVERSHOOT;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}
constexpr float InOutBack(float t) {
  // Each half is scaled by 0.5, which would halve the swing; the larger constant brings it back to
  // about a tenth.
  constexpr float c = BACK_OVERSHOOT * 1.525f;
  if (t < 0.5f) {
    const float u = 2.0f * t;
    return u * u * ((c + 1.0f) * u - c) * 0.5f;
  }
  const float u = 2.0f * t - 2.0f;
  return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
}

// Four arcs of a ball dropped on the end value, each lower than the last.
constexpr float OutBounce(float t) {
  // This is d squared, so the first arc reaches 1 at t = 1/d. Each later arc centres t on its own
  // middle and is lifted to touch 1 at both ends: at t = 2/d the second gives 0.25 + 0.75.
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
constexpr float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
constexpr float InOutBounce(float t) {
  return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
}

// Speed 1 + cos(2π·n·t): surges at 0, 1/n, 2/n, ... and stands still half-way between them.
constexpr float Flash(float t) {
  // Dividing the sine by w keeps the speed at 1 + cos(w·t), which is never negative, so the value
  // never falls back. With two surges, t = 0.125 is already at about 0.205, while t = 0.25 gives
  // 0.25 and stands still.
  constexpr float w = 2.0f * Mathf::PI * FLASH_COUNT;
  return t + std::sin(w * t) / w;
}
// The quad bends t before the pulses are laid on it, so they crowd together where it runs fast:
// late here, early in OutFlash, in the middle for InOutFlash.
constexpr float InFlash(float t) { return Flash(InQuad(t)); }
constexpr float OutFlash(float t) { return Flash(OutQuad(t)); }
constexpr float InOutFlash(float t) { return Flash(InOutQuad(t)); }

// Eased progress for t, clamped to [0, 1]; exactly 0 at 0 and exactly 1 at 1.
constexpr float Evaluate(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return Linear(t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return OutSine(t);
    case Ease::InOutSine: return InOutSine(t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return OutCubic(t);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return OutQuart(t);
    case Ease::InOutQuart: return InOutQuart(t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return OutQuint(t);
    case Ease::InOutQuint: return InOutQuint(t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutBounce(t);
    case Ease::Flash: return Flash(t);
    case Ease::InFlash: return InFlash(t);
    case Ease::OutFlash: return OutFlash(t);
    case Ease::InOutFlash: return InOutFlash(t);
  }
  // Reached only by a value that is no enumerator, which then moves linearly. Having no default
  // label lets a compiler warn about a forgotten case.
  return t;
}

inline constexpr std::string_view NAMES[] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
};
inline constexpr int COUNT = static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0]));
// Relies on InOutFlash staying the last enumerator, and compares counts only: two swapped names
// would pass.
static_assert(COUNT == static_cast<int>(Ease::InOutFlash) + 1, "every ease needs a name");

// The ease must be a real enumerator, as its value indexes the table unchecked.
constexpr std::string_view Name(Ease ease) { return NAMES[static_cast<int>(ease)]; }
// The ease with this name ("OutBounce"), for content and configuration.
[[nodiscard]] constexpr std::optional<Ease> TryParse(std::string_view name) {
  // The match is exact, including case: "outbounce" finds nothing.
  for (int i = 0; i < COUNT; ++i)
    if (NAMES[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace Easing
}  // namespace engine
