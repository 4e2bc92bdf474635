#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace Kelvane::Player {

class PlayerAnimator;

// The character's vertical velocity: jump impulse, gravity, and the jump and fall timeouts that
// drive the jump animations. Its owner calls TryJump or FreeFall, then UseGravity, each frame.
class PlayerJump : public engine::Component {
 public:
  // Scene settings: world units, world units per second squared (negative: down), seconds.
  void SetJumpHeight(float height) { _jumpHeight = height; }
  void SetGravity(float gravity) { _gravity = gravity; }
  void SetJumpTimeout(float seconds) { _jumpTimeout = seconds; }
  void SetFallTimeout(float seconds) { _fallTimeout = seconds; }

  void Initialize(PlayerAnimator* animator);
  // The grounded step of a frame: the request is carried out once the jump timeout has run out.
  // The request is not cleared here.
  void TryJump(bool isJumpRequested);
  // The airborne step of a frame.
  void FreeFall();
  // Gravity for one frame.
  void UseGravity();
  // (0, vertical velocity, 0), world units per second.
  engine::Vector3 GetJumpVector() const { return {0, _verticalVelocity, 0}; }
  float VerticalVelocity() const { return _verticalVelocity; }

 private:
  float DeltaTime() const;

  float _jumpHeight = 1.2f;
  float _gravity = -15.0f;
  float _jumpTimeout = 0.5f;
  float _fallTimeout = 0.15f;
  const float _terminalVelocity = 53.0f;

  engine::Handle<PlayerAnimator> _animator;
  float _verticalVelocity = 0;
  float _jumpTimeoutDelta = 0;
  float _fallTimeoutDelta = 0;
};

}  // namespace Kelvane::Player
