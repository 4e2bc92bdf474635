#pragma once

namespace engine {
class Template;
}

namespace content {

// Height of a drone's body above its agent's foot point (world units): about the player's head.
inline constexpr float DRONE_FLIGHT_HEIGHT = 1.9f;
inline constexpr float DRONE_TIMER_HEIGHT = 2.5f;

// A drone of the player ("Drone", on the player-group layer): a small navigation agent, its life
// timer, the body "DroneBody" hovering DRONE_FLIGHT_HEIGHT up with the muzzle "Muzzle" in front,
// the death burst "DroneBurst", and the Drone.
const engine::Template& DroneTemplate();

}  // namespace content
