/*
 * Offers the on-screen controls in two ways: the stick is read on demand by the direction getters,
 * while button presses arrive through connections and are raised again as this component's own
 * events. The connections exist only between Enabled and Disabled, and _isInputActive filters the
 * button events on top of that without affecting the stick getters.
 */
#include "game/player/player_input.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "game/ui/custom_button.h"

namespace Kelvane::Player {

namespace {
constexpr float MIN_DIRECTION_LENGTH = 0.00001f;
}

void PlayerInput::SetMovementJoystick(engine::Joystick* joystick) { _movementJoystick.Reset(joystick); }

void PlayerInput::SetJumpButton(engine::Button* button) {
  // Both buttons share one connection list, so replacing either drops all handlers and wires both
  // again. While the component is disabled, _listening leaves the new button unconnected until
  // Enabled runs.
  Unsubscribe();
  _jumpButton.Reset(button);
  if (_listening) Subscribe();
}

void PlayerInput::SetAttackButton(Kelvane::UI::CustomButton* button) {
  Unsubscribe();
  _attackButton.Reset(button);
  if (_listening) Subscribe();
}

void PlayerInput::Initialize(engine::Camera* mainCamera) { _mainCamera.Reset(mainCamera); }

void PlayerInput::ShowAttackButton() {
  if (auto* button = _attackButton.Get()) button->Object().SetActive(true);
}

void PlayerInput::HideAttackButton() {
  if (auto* button = _attackButton.Get()) button->Object().SetActive(false);
}

engine::Vector3 PlayerInput::GetMovementDirection() const {
  const engine::Joystick* stick = _movementJoystick.Get();
  if (!stick) return engine::Vector3::Zero();
  engine::Vector3 direction{stick->Horizontal(), 0, stick->Vertical()};
  if (const engine::Camera* camera = _mainCamera.Get())
    direction = camera->GetTransform().TransformDirection(direction);
  // Flattening a direction turned by a pitched camera shortens it, so the length is restored
  // below: with the camera 60 degrees down, stick up keeps a horizontal length of 0.5 and is
  // divided by 0.5. The stick's strength is lost here and comes from
  // GetJoystickDirectionNormalized instead.
  direction.y = 0;
  const float length = direction.Magnitude();
  return length > MIN_DIRECTION_LENGTH ? direction / length : engine::Vector3::Zero();
}

float PlayerInput::GetJoystickDirectionNormalized() const {
  const engine::Joystick* stick = _movementJoystick.Get();
  // A corner position of (1, 1) would measure about 1.41, hence the cap at 1.
  return stick ? std::min(1.0f, stick->Direction().Magnitude()) : 0.0f;
}

void PlayerInput::Enabled() {
  _listening = true;
  Subscribe();
}

void PlayerInput::Disabled() {
  _listening = false;
  Unsubscribe();
}

void PlayerInput::Subscribe() {
  if (auto* attack = _attackButton.Get()) {
    _buttonHandlers += attack->OnButtonDown.Connect(this, &PlayerInput::AttackButtonDown);
    _buttonHandlers += attack->OnButtonUp.Connect(this, &PlayerInput::AttackButtonUp);
  }
  if (auto* jump = _jumpButton.Get()) _buttonHandlers += jump->OnClick.Connect(this, &PlayerInput::JumpButtonClicked);
}

void PlayerInput::Unsubscribe() { _buttonHandlers.Clear(); }

void PlayerInput::AttackButtonDown() {
  if (_isInputActive) OnAttackButtonDown.Raise();
}

void PlayerInput::AttackButtonUp() {
  if (_isInputActive) OnAttackButtonUp.Raise();
}

void PlayerInput::JumpButtonClicked() {
  if (_isInputActive) OnJumpButtonClicked.Raise();
}

}  // namespace Kelvane::Player
