#pragma once
#include <algorithm>

#include "engine/math/vector2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  // Edges included; an empty rectangle contains nothing.
  constexpr bool Contains(Vector2 p) const {
    return !IsEmpty() && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  // The overlap of two rectangles; empty (zero size) when they do not overlap.
  static constexpr Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
