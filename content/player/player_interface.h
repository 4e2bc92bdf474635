#pragma once

class FloatingJoystick;

namespace engine {
class Button;
class Canvas;
class Scene;
}  // namespace engine

namespace Kelvane::Camera {
class CameraRotator;
}
namespace Kelvane::Player {
class PlayerInput;
}
namespace Kelvane::UI {
class CustomAttackButton;
}

namespace content {

// What the player controller's components need of the in-level screen interface.
struct PlayerInterface {
  engine::Canvas* canvas = nullptr;
  FloatingJoystick* joystick = nullptr;
  engine::Button* jumpButton = nullptr;
  // Hidden until attack or giant mode shows it.
  Kelvane::UI::CustomAttackButton* attackButton = nullptr;
  // On the full-screen "View" touch area; cameras and player still to be given (BuildCameraRig,
  // CameraRotator::SetPlayer).
  Kelvane::Camera::CameraRotator* rotator = nullptr;
};

// Sort order of the interface's canvas; the view area's own canvas lies under every other one.
inline constexpr int PLAYER_INTERFACE_SORT_ORDER = 0;
inline constexpr int VIEW_AREA_SORT_ORDER = -100;

// The in-level screen interface: a full-screen view drag area "View" (the camera rotator's touch
// area) under everything, the floating stick's touch area "Joystick" over the left of the screen,
// and the "Jump" and "Attack" buttons at the bottom right. The attack button forwards its finger
// to the rotator.
PlayerInterface BuildPlayerInterface(engine::Scene& scene);

// Gives the player's input its stick and buttons.
void ConnectPlayerInput(Kelvane::Player::PlayerInput& input, const PlayerInterface& ui);

}  // namespace content
