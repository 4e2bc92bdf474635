#include "game/scene/loop_rotator.h"

#include "engine/tween/tween.h"

namespace Kelvane {

void LoopRotator::BeforeFirstFrame() {
  // Each repetition starts again from the first rotation; the tween dies with the object.
  engine::Tween::LocalRotateBy(GetTransform(), _rotateVector, _circleRotateDuration)
      .SetEase(engine::Ease::Flash)
      .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace Kelvane
