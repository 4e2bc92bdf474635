#pragma once
#include "engine/math/vector3.h"

namespace engine {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  constexpr Ray() = default;
  // The direction is normalised; a zero direction stays zero.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
