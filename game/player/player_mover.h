#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"
#include "game/gates/i_speed_upable.h"

namespace engine {
class CharacterMover;
class Transform;
}  // namespace engine

namespace Kelvane::UI {
class ImageTimerView;
}

namespace Kelvane::Player {

class PlayerAnimator;

// Moves the character through its character mover at a speed proportional to the stick, turns
// it smoothly toward its movement, and runs the timed speed-up a speed gate grants (free the
// first time, then only after a rewarded advertisement). Times are on the level clock.
class PlayerMover : public engine::Component, public ISpeedUpable {
 public:
  // The stick strength above which the character moves.
  static constexpr float MIN_MOVE_SPEED = 0.0f;

  // Scene settings.
  void SetTimerView(UI::ImageTimerView* timerView);
  // World units per second at full stick, without speed-up.
  void SetMaxMoveSpeed(float speed) { _maxMoveSpeed = speed; }
  // Interpolation factor per second toward the movement direction.
  void SetRotationSpeed(float speed) { _rotationSpeed = speed; }
  void SetMoveSpeedMultiplier(float multiplier) { _moveSpeedMultiplier = multiplier; }
  // Seconds a speed-up lasts.
  void SetSpeedUpTime(float seconds) { _speedUpTime = seconds; }

  // Called again on every costume change.
  void Initialize(engine::CharacterMover* characterController, PlayerAnimator* animator);
  // One frame of movement: `inputNormalized` in [0, 1]; while aiming the character is not turned.
  void ProcessMove(engine::Vector3 movementDirection, engine::Vector3 verticalVelocity, float inputNormalized,
                   bool isAiming);
  // Faces the target's horizontal heading at once (a pure yaw).
  void LookAtTargetForward(const engine::Transform& target);
  // Ends any speed-up and zeroes the speed.
  void ForceReset();
  void SpeedUp() override;

  // World units per second of the last move.
  float CurrentMoveSpeed() const { return _currentMoveSpeed; }
  bool IsSpeedUp() const { return _currentMoveSpeedMultiplier > 1; }

 protected:
  void FrameStep() override;

 private:
  void MoveTo(engine::Vector3 direction, engine::Vector3 verticalVelocity, float inputNormalized);
  void RotateToMoveDirection(engine::Vector3 direction);
  void ApplySpeedUp();
  void SpeedDown();
  double Now() const;

  engine::Handle<UI::ImageTimerView> _timerView;
  float _maxMoveSpeed = 5.0f;
  float _rotationSpeed = 5.0f;
  float _moveSpeedMultiplier = 2.0f;
  float _speedUpTime = 30.0f;

  engine::Handle<engine::CharacterMover> _characterController;
  engine::Handle<PlayerAnimator> _animator;
  float _currentMoveSpeed = 0;
  float _currentMoveSpeedMultiplier = 1;
  // Level-clock seconds at which the current speed-up began and at which it ends.
  double _lastTimeToEndSpeedUp = 0;
  double _timeToEndSpeedUp = 0;
  bool _isFirstSpeedUp = true;
};

}  // namespace Kelvane::Player
