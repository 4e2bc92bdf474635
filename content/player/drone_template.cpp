/*
 * Assembles a drone from a bare root object and offers that recipe as one shared template. The
 * root stays at ground level and carries the navigation agent, while the visible body, the muzzle
 * and the death burst are children raised to flight height. The drone component is added at the
 * end, when the parts it points to exist.
 */
#include "content/player/drone_template.h"

#include <memory>

#include "content/feedback/group_parts.h"
#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "game/drones/drone.h"

namespace content {

namespace {

constexpr float DRONE_RADIUS = 0.25f;
constexpr float DRONE_AGENT_HEIGHT = 1.0f;
constexpr float DRONE_ACCELERATION = 40.0f;
constexpr float DRONE_ANGULAR_SPEED = 720.0f;
constexpr float DRONE_BODY_SIZE = 0.4f;
constexpr float BURST_SECONDS = 0.6f;
constexpr engine::Color DRONE_COLOR{0.85f, 0.85f, 0.9f, 1};

// Made on first use and shared by all drones, so a change to it recolours every one of them.
const engine::MaterialPtr& DroneMaterial() {
  static const engine::MaterialPtr material = std::make_shared<engine::Material>("Drone_Shell", DRONE_COLOR);
  return material;
}

void BuildDrone(engine::GameObject& root) {
  engine::Scene& scene = root.GetScene();
  root.SetLayer(Layers::PLAYER_GROUP);
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.SetRadius(DRONE_RADIUS);
  agent.SetHeight(DRONE_AGENT_HEIGHT);
  agent.SetAcceleration(DRONE_ACCELERATION);
  agent.SetAngularSpeed(DRONE_ANGULAR_SPEED);
  // The timer stands at 2.5 and the body's centre at 1.9, which leaves 0.6 units between them.
  BuildGroupMemberTimer(root, DRONE_TIMER_HEIGHT);

  engine::GameObject& body = scene.CreateObject("DroneBody", &root.GetTransform());
  body.SetLayer(Layers::PLAYER_GROUP);
  // The height is applied to the child only. Raising the root instead would lift the agent off the
  // ground it navigates on.
  body.GetTransform().SetLocalPosition({0, DRONE_FLIGHT_HEIGHT, 0});
  body.GetTransform().SetLocalScale(engine::Vector3::One() * DRONE_BODY_SIZE);
  auto& renderer = body.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh("drone");
  renderer.SetSharedMaterials({DroneMaterial()});

  // On the root, not the body: the body's scale must not shrink the muzzle's pose.
  engine::GameObject& muzzle = scene.CreateObject("Muzzle", &root.GetTransform());
  muzzle.SetLayer(Layers::PLAYER_GROUP);
  // The muzzle is level with the body's centre and 0.4 units ahead of it along the root's forward
  // axis, so it turns with the root.
  muzzle.GetTransform().SetLocalPosition({0, DRONE_FLIGHT_HEIGHT, DRONE_BODY_SIZE});

  engine::GameObject& burst = scene.CreateObject("DroneBurst", &root.GetTransform());
  burst.GetTransform().SetLocalPosition({0, DRONE_FLIGHT_HEIGHT, 0});
  auto& effect = burst.AddComponent<engine::ParticleEffect>();
  effect.SetDuration(BURST_SECONDS);

  auto& drone = root.AddComponent<Kelvane::Drones::Drone>();
  drone.SetProjectilePoint(&muzzle.GetTransform());
  drone.SetBody(&renderer);
  drone.SetDeadEffect(&effect);
}

}  // namespace

const engine::Template& DroneTemplate() {
  static const engine::Template drone("Drone", BuildDrone);
  return drone;
}

}  // namespace content
