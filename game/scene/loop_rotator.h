#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Kelvane {

// Turns its object round and round about its own axes (a pick-up on the map, a coin), one full
// turn of `_rotateVector` per `_circleRotateDuration`, surging and easing with the flash ease.
class LoopRotator : public engine::Component {
 public:
  static constexpr float DEFAULT_CIRCLE_ROTATE_DURATION = 1.0f;
  static constexpr engine::Vector3 DEFAULT_ROTATE_VECTOR{0, 360, 0};

  // Scene settings: seconds of game time per turn, and the Euler degrees of one turn.
  void SetCircleRotateDuration(float seconds) { _circleRotateDuration = seconds; }
  float CircleRotateDuration() const { return _circleRotateDuration; }
  void SetRotateVector(engine::Vector3 degrees) { _rotateVector = degrees; }
  engine::Vector3 RotateVector() const { return _rotateVector; }

 protected:
  void BeforeFirstFrame() override;

 private:
  float _circleRotateDuration = DEFAULT_CIRCLE_ROTATE_DURATION;
  engine::Vector3 _rotateVector = DEFAULT_ROTATE_VECTOR;
};

}  // namespace Kelvane
