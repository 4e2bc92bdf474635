#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace Kelvane {

// Decides whether the character stands on ground: a sphere just above its feet touching any
// solid collider on the ground layers.
class GroundChecker : public engine::Component {
 public:
  // Scene settings. The offset is subtracted from the character's height (negative: above the feet).
  void SetGroundedOffset(float offset) { _groundedOffset = offset; }
  void SetGroundedRadius(float radius) { _groundedRadius = radius; }
  // No layer counts as ground until set; leave the character's own layer out.
  void SetGroundLayers(uint32_t mask) { _groundLayers = mask; }
  float GroundedOffset() const { return _groundedOffset; }
  float GroundedRadius() const { return _groundedRadius; }
  uint32_t GroundLayers() const { return _groundLayers; }

  void CheckGround();
  // The result of the last CheckGround.
  bool IsGrounded() const { return _isGrounded; }

 private:
  float _groundedOffset = -0.14f;
  float _groundedRadius = 0.28f;
  uint32_t _groundLayers = 0;
  bool _isGrounded = false;
};

}  // namespace Kelvane
