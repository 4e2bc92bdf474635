#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"
#include "game/core/i_move_input_switch.h"

namespace engine {
class Button;
class Camera;
class Joystick;
}  // namespace engine

namespace Kelvane::UI {
class CustomButton;
}

namespace Kelvane::Player {

// Gathers the on-screen controls: turns the stick into a horizontal world direction relative to
// the camera and passes button presses on as its own events, but only while input is active
// (presses made while it is not are dropped, not queued).
class PlayerInput : public engine::Component, public Kelvane::Core::IMoveInputSwitch {
 public:
  // Scene settings: the movement stick, the jump button (its click is used) and the attack
  // button (a CustomAttackButton also turns the view).
  void SetMovementJoystick(engine::Joystick* joystick);
  void SetJumpButton(engine::Button* button);
  void SetAttackButton(Kelvane::UI::CustomButton* button);
  engine::Joystick* GetMovementJoystick() const { return _movementJoystick.Get(); }
  engine::Button* GetJumpButton() const { return _jumpButton.Get(); }
  Kelvane::UI::CustomButton* GetAttackButton() const { return _attackButton.Get(); }

  void Initialize(engine::Camera* mainCamera);

  void EnableMoveInput() { _isInputActive = true; }
  void DisableMoveInput() override { _isInputActive = false; }
  bool IsInputActive() const { return _isInputActive; }

  // Activate / deactivate the attack button's object; a hidden button gets no pointer events.
  void ShowAttackButton();
  void HideAttackButton();

  // Unit vector in the horizontal plane along which the stick points, seen from the camera
  // (stick up: the camera's heading, whatever its pitch); zero when the stick is released.
  engine::Vector3 GetMovementDirection() const;
  // How far the stick is pushed, in [0, 1].
  float GetJoystickDirectionNormalized() const;

  engine::Event<> OnAttackButtonDown;
  engine::Event<> OnAttackButtonUp;
  engine::Event<> OnJumpButtonClicked;

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void AttackButtonDown();
  void AttackButtonUp();
  void JumpButtonClicked();
  void Subscribe();
  void Unsubscribe();

  engine::Handle<engine::Joystick> _movementJoystick;
  engine::Handle<engine::Button> _jumpButton;
  engine::Handle<Kelvane::UI::CustomButton> _attackButton;
  engine::Handle<engine::Camera> _mainCamera;
  bool _isInputActive = false;

  // The handlers on the buttons' events, while enabled.
  engine::Connections _buttonHandlers;
  bool _listening = false;
};

}  // namespace Kelvane::Player
