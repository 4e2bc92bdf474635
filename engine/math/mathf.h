/*
 * Scalar helpers for the vector and rotation code: angle constants, clamping, interpolation,
 * stepping, angle wrapping and rounding. They keep no state. The interpolating functions and
 * Repeat take their bounds from Clamp, and DeltaAngle rests on WrapAngle.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;
inline constexpr float EPSILON = 1e-6f;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// The tolerance is absolute up to magnitude 1 and relative above it: near 1000 it allows about
// 0.01.
inline bool Approximately(float a, float b, float tolerance = 1e-5f) {
  return std::fabs(a - b) <= tolerance * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees into (-180, 180].
inline float WrapAngle(float degrees) {
  // fmod keeps the sign and leaves a value inside (-360, 360), so one correction is enough: -190
  // becomes 170.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}
// Shortest signed difference from `current` to `target`, in degrees.
inline float DeltaAngle(float current, float target) { return WrapAngle(target - current); }
// floor wraps negatives upwards: Repeat(-1, 3) is 2. The clamp catches rounding at the ends.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace engine::Mathf
