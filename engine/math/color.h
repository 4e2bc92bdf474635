/*
 * Two colour types: floats for arithmetic, bytes for compact values and text. Going to bytes must
 * be asked for explicitly, since it clamps and rounds; a byte colour taken through ToColor and
 * back is unchanged.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/mathf.h"

namespace engine {

struct Color32;

// Linear colour with components in [0, 1].
struct Color {
  // Opaque black by default, unlike Clear, whose alpha is 0.
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // A t outside [0, 1] stops at x or y. Alpha blends like the rest: from 0 to 1 at t = 0.25 it is
  // 0.25.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

// 8-bit-per-channel colour, as names and labels carry it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // "#RRGGBBAA".
  std::string ToHex() const;
  constexpr bool operator==(const Color32&) const = default;

 private:
  // Never negative after the clamp, so adding a half rounds; lround would not be constexpr.
  static constexpr uint8_t ToByte(float v) {
    // 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, which the cast cuts to 255, so the byte
    // cannot overflow.
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
  }
};

}  // namespace engine
