/*
 * Equips a player object with pools of clones and drones, the controllers that run them and a
 * trigger volume for finding the drones' targets. Members are instantiated from their templates
 * under a parent object, collected in a list and handed to the pool in one call. The target finder
 * is created between the two groups because the drones' controller needs a reference to it. The
 * returned struct points at components owned by the scene objects, so it is valid only while they
 * live.
 */
#include "content/player/player_group.h"

#include <string>
#include <vector>

#include "content/layers.h"
#include "content/player/clone_template.h"
#include "content/player/drone_template.h"
#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/drones/drone.h"
#include "game/drones/drones_pool.h"
#include "game/drones/drones_target_finder.h"
#include "game/drones/player_drones_controller.h"
#include "game/player/clone/player_clone.h"
#include "game/player/clone/player_clone_pool.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/projectiles/projectiles_pool.h"

namespace content {

namespace {

using Kelvane::Drones::Drone;
using Kelvane::Player::Clone::PlayerClone;

Kelvane::Player::Clone::PlayerClonesController& AddClones(engine::GameObject& player, engine::Scene& scene,
                                                          const PlayerGroupSettings& settings) {
  auto& pool = player.AddComponent<Kelvane::Player::Clone::PlayerClonePool>();
  auto& controller = player.AddComponent<Kelvane::Player::Clone::PlayerClonesController>();
  // The clones and the drones each get a ring of their own, tied to their controller, although
  // both controllers sit on the same player object.
  AddDestinationRing(controller, settings.cloneRing);
  engine::Transform& parent = BuildGroupMembersParent(controller, "Clones");
  std::vector<PlayerClone*> clones;
  // Counting from 1 gives the names Clone 1 to Clone 10 with the default settings. A count of zero
  // or less skips the loop, and the pool receives an empty list.
  for (int i = 1; i <= settings.clones; ++i) {
    engine::GameObject& o = scene.Instantiate(CloneTemplate(), &parent);
    const std::string name = "Clone " + std::to_string(i);
    o.SetName(name);
    // Named apart, so a trace tells the clones' shots from each other.
    o.GetComponent<Kelvane::CharacterInfo>()->SetCharacterName(name);
    clones.push_back(o.GetComponent<PlayerClone>());
  }
  pool.SetClones(clones);
  return controller;
}

Kelvane::Drones::DronesTargetFinder& AddTargetFinder(engine::GameObject& player, engine::Scene& scene, float radius) {
  // A separate child lets the detection sphere have the trigger layer without changing the layer
  // of the player's own object.
  engine::GameObject& o = scene.CreateObject("DronesTargetFinder", &player.GetTransform());
  o.SetLayer(Layers::TRIGGER);
  o.AddComponent<engine::SphereCollider>(radius).SetTrigger(true);
  auto& finder = o.AddComponent<Kelvane::Drones::DronesTargetFinder>();
  // The health component is looked up at this moment, so it must be on the player before the group
  // is added.
  finder.SetPlayerHealth(player.GetComponent<Health>());
  return finder;
}

Kelvane::Drones::PlayerDronesController& AddDrones(engine::GameObject& player, engine::Scene& scene,
                                                   const PlayerGroupSettings& settings,
                                                   Kelvane::Drones::DronesTargetFinder& finder) {
  auto& pool = player.AddComponent<Kelvane::Drones::DronesPool>();
  auto& controller = player.AddComponent<Kelvane::Drones::PlayerDronesController>();
  AddDestinationRing(controller, settings.droneRing);
  engine::Transform& parent = BuildGroupMembersParent(controller, "Drones");
  std::vector<Drone*> drones;
  for (int i = 1; i <= settings.drones; ++i) {
    engine::GameObject& o = scene.Instantiate(DroneTemplate(), &parent);
    o.SetName("Drone " + std::to_string(i));
    drones.push_back(o.GetComponent<Drone>());
  }
  pool.SetDrones(drones);
  controller.SetTargetFinder(&finder);
  // This looks at the scene as it is now; a bolt pool created afterwards is not picked up by this
  // line.
  controller.SetProjectilesPool(scene.FindComponent<Kelvane::Projectiles::ProjectilesPool>(true));
  return controller;
}

}  // namespace

PlayerGroup AddPlayerGroup(engine::GameObject& player, engine::Scene& scene, const PlayerGroupSettings& settings) {
  PlayerGroup group;
  group.clones = &AddClones(player, scene, settings);
  group.targetFinder = &AddTargetFinder(player, scene, settings.droneDetectionRadius);
  group.drones = &AddDrones(player, scene, settings, *group.targetFinder);
  return group;
}

}  // namespace content
