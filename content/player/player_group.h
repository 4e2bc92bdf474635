#pragma once
#include "content/feedback/group_parts.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Kelvane {
namespace Drones {
class DronesTargetFinder;
class PlayerDronesController;
}  // namespace Drones
namespace Player::Clone {
class PlayerClonesController;
}
}  // namespace Kelvane

namespace content {

inline constexpr int CLONE_POOL_SIZE = 10;
inline constexpr int DRONE_POOL_SIZE = 4;
// Radius of the drones' detection volume around the player (world units).
inline constexpr float DRONE_DETECTION_RADIUS = 15.0f;
// The drones fly on an inner ring, inside the clones'.
inline constexpr float DRONE_RING_RADIUS = 1.5f;

struct PlayerGroupSettings {
  int clones = CLONE_POOL_SIZE;
  int drones = DRONE_POOL_SIZE;
  float droneDetectionRadius = DRONE_DETECTION_RADIUS;
  Kelvane::Player::GroupMemberDestinationHolder::Settings cloneRing{GROUP_DEFAULT_RADIUS, GROUP_ATTACK_RADIUS, 360.0f};
  Kelvane::Player::GroupMemberDestinationHolder::Settings droneRing{DRONE_RING_RADIUS, DRONE_RING_RADIUS, 360.0f};
};

struct PlayerGroup {
  Kelvane::Player::Clone::PlayerClonesController* clones = nullptr;
  Kelvane::Drones::PlayerDronesController* drones = nullptr;
  Kelvane::Drones::DronesTargetFinder* targetFinder = nullptr;
};

// Gives the player (built, with its PlayerHealth) its group: on the player's own object the
// clone pool, the clones controller and its ring, the drone pool, the drones controller and its
// ring; under it the parents "Clones" and "Drones" holding the pooled clones ("Clone 1" ...) and
// drones ("Drone 1" ...) made from their templates, and the drones' detection volume
// "DronesTargetFinder". The drones fire bolts from the scene's bolt pool (found when the player
// starts, if the scene builds it later). The player's controller starts both controllers.
PlayerGroup AddPlayerGroup(engine::GameObject& player, engine::Scene& scene, const PlayerGroupSettings& settings = {});

}  // namespace content
