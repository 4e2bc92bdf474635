/*
 * Integrates the vertical speed and runs two opposed timeouts: a grounded frame in TryJump rearms
 * the fall timeout and drains the jump one, an airborne frame in FreeFall does the reverse.
 * UseGravity then adds the frame's pull, and GetJumpVector hands out the result.
 */
#include "game/player/player_jump.h"

#include <cmath>

#include "engine/core/application.h"
#include "game/player/player_animator.h"

namespace Kelvane::Player {

namespace {
// Keeps a grounded character pressed to the ground.
constexpr float GROUNDED_VERTICAL_VELOCITY = -2.0f;
}  // namespace

void PlayerJump::Initialize(PlayerAnimator* animator) { _animator.Reset(animator); }

float PlayerJump::DeltaTime() const { return App().GetTime().DeltaTime(); }

void PlayerJump::TryJump(bool isJumpRequested) {
  _fallTimeoutDelta = _fallTimeout;
  PlayerAnimator* animator = _animator.Get();
  if (animator) {
    animator->IsJumpAnim(false);
    animator->IsFreeFallAnim(false);
  }
  if (_verticalVelocity < 0) _verticalVelocity = GROUNDED_VERTICAL_VELOCITY;
  if (isJumpRequested && _jumpTimeoutDelta <= 0) {
    // The launch speed that just reaches the height, from v * v = 2 * g * h: 1.2 units at gravity
    // -15 gives the root of 36, so 6 units per second.
    _verticalVelocity = std::sqrt(_jumpHeight * -2.0f * _gravity);
    if (animator) animator->IsJumpAnim(true);
  }
  if (_jumpTimeoutDelta >= 0) _jumpTimeoutDelta -= DeltaTime();
}

void PlayerJump::FreeFall() {
  _jumpTimeoutDelta = _jumpTimeout;
  // Brief airtime, such as a step down, stays within the timeout and does not start the falling
  // animation.
  if (_fallTimeoutDelta >= 0) {
    _fallTimeoutDelta -= DeltaTime();
  } else if (PlayerAnimator* animator = _animator.Get()) {
    animator->IsFreeFallAnim(true);
  }
}

void PlayerJump::UseGravity() {
  // The bound is upward: gravity pulls down, so the fall speed is not capped.
  if (_verticalVelocity < _terminalVelocity) _verticalVelocity += _gravity * DeltaTime();
}

}  // namespace Kelvane::Player
