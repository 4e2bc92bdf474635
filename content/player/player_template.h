#pragma once
#include "content/camera/camera_rig.h"
#include "content/feedback/player_feedback.h"
#include "content/player/player_group.h"
#include "content/player/player_interface.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace Kelvane::Player {
class Player;
}

namespace content {

// The player character as it stands in a level, with its screen interface and its cameras.
struct PlayerRig {
  Kelvane::Player::Player* player = nullptr;
  PlayerInterface ui;
  CameraRig cameras;
  FeedbackInterface feedback;
};

inline constexpr const char* PLAYER_NAME = "Player";
// The capsule the player moves as (world units).
inline constexpr float PLAYER_RADIUS = 0.35f;
inline constexpr float PLAYER_HEIGHT = 1.8f;

// Builds the player "Player" at `position` facing `yaw` degrees, its interface (stick, buttons, aim
// mark, speed-up countdown) and the camera rig on `mainCamera`; `group` sizes its clone and drone
// pools.
PlayerRig BuildPlayer(engine::Scene& scene, engine::Camera* mainCamera, engine::Vector3 position, float yaw,
                      const PlayerGroupSettings& group = {});

}  // namespace content
