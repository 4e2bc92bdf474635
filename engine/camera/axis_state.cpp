/*
 * Moves an axis by its input for one frame, then wraps or clamps it into range.
 */
#include "engine/camera/axis_state.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

bool AxisState::Update(float deltaTime) {
  if (!HasInput() || maxSpeed == 0 || deltaTime <= 0) return false;
  const float before = value;
  value += inputAxisValue * maxSpeed * deltaTime;
  const float range = maxValue - minValue;
  if (wrap && range > 0) {
    // fmod keeps the sign of its left side: with a range of -180 to 180, -190 stays -190 here and
    // the next line brings it to 170.
    value = minValue + std::fmod(value - minValue, range);
    if (value < minValue) value += range;
  } else {
    value = Mathf::Clamp(value, minValue, maxValue);
  }
  return value != before;
}

}  // namespace engine
