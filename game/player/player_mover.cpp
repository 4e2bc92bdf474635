/*
 * Turns stick strength, direction and vertical velocity into one displacement per frame and,
 * unless aiming, a gradual turn. The speed-up is nothing more than a multiplier on the horizontal
 * speed: ApplySpeedUp raises it and stamps start and end times, MoveTo reads it, and FrameStep
 * draws the countdown and has SpeedDown set it back to 1. Initialize must supply the character
 * mover before any movement happens; without it only the speed and the animation value are
 * updated.
 */
#include "game/player/player_mover.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_mover.h"
#include "game/player/player_animator.h"
#include "game/services/ad_manager.h"
#include "game/ui/image_timer_view.h"

namespace Kelvane::Player {

namespace {
// Squared length below which a direction counts as none.
constexpr float MIN_DIRECTION_SQR_MAGNITUDE = 1e-10f;
}  // namespace

void PlayerMover::SetTimerView(UI::ImageTimerView* timerView) { _timerView.Reset(timerView); }

void PlayerMover::Initialize(engine::CharacterMover* characterController, PlayerAnimator* animator) {
  _characterController.Reset(characterController);
  _animator.Reset(animator);
}

double PlayerMover::Now() const { return App().GetTime().LevelTime(); }

// With the stick released, a nonzero vertical velocity still goes through MoveTo, which also sets
// the speed and the locomotion value to 0. With both at zero nothing is called, and the last speed
// stays as it was.
void PlayerMover::ProcessMove(engine::Vector3 movementDirection, engine::Vector3 verticalVelocity,
                              float inputNormalized, bool isAiming) {
  if (inputNormalized > MIN_MOVE_SPEED) {
    MoveTo(movementDirection, verticalVelocity, inputNormalized);
    if (!isAiming) RotateToMoveDirection(movementDirection);
  } else if (verticalVelocity.y != 0) {
    // Only the vertical velocity moves the character: the horizontal speed is 0.
    MoveTo(movementDirection, verticalVelocity, inputNormalized);
  }
}

void PlayerMover::MoveTo(engine::Vector3 direction, engine::Vector3 verticalVelocity, float inputNormalized) {
  // With the defaults, half stick during a speed-up gives 5 * 0.5 * 2 = 5 units per second, the
  // same as full stick without one.
  _currentMoveSpeed = _maxMoveSpeed * inputNormalized * _currentMoveSpeedMultiplier;
  // The animation follows the stick, not the speed-up.
  if (PlayerAnimator* animator = _animator.Get()) animator->SetLocomotionValue(inputNormalized);
  engine::CharacterMover* mover = _characterController.Get();
  if (!mover) return;
  const float deltaTime = App().GetTime().DeltaTime();
  mover->Move(direction * (_currentMoveSpeed * deltaTime) + verticalVelocity * deltaTime);
}

void PlayerMover::RotateToMoveDirection(engine::Vector3 direction) {
  // A direction of almost no length has no heading to look along, so the present rotation is kept.
  if (direction.SqrMagnitude() < MIN_DIRECTION_SQR_MAGNITUDE) return;
  engine::Transform& transform = GetTransform();
  const engine::Quaternion target = engine::Quaternion::LookRotation(direction, engine::Vector3::Up());
  // At speed 5 and a 0.02 s frame the factor is 0.1: each frame covers a tenth of the angle still
  // left, so the turn slows as it nears the target.
  const float factor = _rotationSpeed * App().GetTime().DeltaTime();
  transform.SetRotation(engine::Quaternion::Slerp(transform.Rotation(), target, factor));
}

void PlayerMover::LookAtTargetForward(const engine::Transform& target) {
  const engine::Vector3 forward = target.Forward();
  // Yaw is measured from +Z toward +X, so a forward of (1, 0, 0) gives 90 degrees; the target's
  // pitch and roll are left out.
  const float yaw = std::atan2(forward.x, forward.z) * engine::Mathf::RAD_TO_DEG;
  GetTransform().SetRotation(engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()));
}

void PlayerMover::ForceReset() {
  // The stored end time can stay, because FrameStep ignores it once the multiplier is back at 1.
  SpeedDown();
  _currentMoveSpeed = 0;
}

void PlayerMover::SpeedUp() {
  if (_isFirstSpeedUp) {
    ApplySpeedUp();
    _isFirstSpeedUp = false;
    return;
  }
  // The reward may come after this mover is gone (a scene load during the advertisement).
  engine::Handle<PlayerMover> self(this);
  AdManager::TryShowRewardedAd("speed up", [self] {
    if (PlayerMover* mover = self.Get()) mover->ApplySpeedUp();
  });
}

void PlayerMover::ApplySpeedUp() {
  if (UI::ImageTimerView* view = _timerView.Get()) view->Show();
  _currentMoveSpeedMultiplier = _moveSpeedMultiplier;
  _lastTimeToEndSpeedUp = Now();
  // A new grant replaces the end time, so the remaining seconds of a running speed-up are not
  // added.
  _timeToEndSpeedUp = _lastTimeToEndSpeedUp + _speedUpTime;
}

void PlayerMover::SpeedDown() {
  if (UI::ImageTimerView* view = _timerView.Get()) view->Hide();
  _currentMoveSpeedMultiplier = 1;
}

void PlayerMover::FrameStep() {
  // The multiplier doubles as the running flag: the countdown advances only while it is above 1.
  if (_currentMoveSpeedMultiplier <= 1) return;
  const double now = Now();
  // Both differences are negative until the end, so their quotient is positive: from 40 to 70, at
  // 55, -15 / -30 gives 0.5.
  const double span = _lastTimeToEndSpeedUp - _timeToEndSpeedUp;
  // Falls from 1 at the start to 0 at the end.
  const float fill = span == 0 ? 0.0f : engine::Mathf::Clamp01(static_cast<float>((now - _timeToEndSpeedUp) / span));
  if (UI::ImageTimerView* view = _timerView.Get()) view->UpdateView(fill);
  if (engine::Time::IsLater(now, _timeToEndSpeedUp)) SpeedDown();
}

}  // namespace Kelvane::Player
