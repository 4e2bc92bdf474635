#include "content/player/clone_template.h"

#include "content/feedback/group_parts.h"
#include "content/layers.h"
#include "content/player/costumes.h"
#include "content/player/player_template.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/combat/character_info.h"
#include "game/player/clone/player_clone.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_jump.h"

namespace content {

namespace {

// The player's own yellow: clones are of its team.
constexpr engine::Color32 CLONE_NAME_COLOR{255, 214, 0};
// Quick to start and turn, so the ring keeps up with a running player.
constexpr float CLONE_ACCELERATION = 40.0f;
constexpr float CLONE_ANGULAR_SPEED = 720.0f;

void BuildClone(engine::GameObject& root) {
  root.SetLayer(Layers::PLAYER_GROUP);
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.SetRadius(PLAYER_RADIUS);
  agent.SetHeight(PLAYER_HEIGHT);
  agent.SetAcceleration(CLONE_ACCELERATION);
  agent.SetAngularSpeed(CLONE_ANGULAR_SPEED);
  BuildGroupMemberTimer(root, CLONE_TIMER_HEIGHT);

  auto& info = root.AddComponent<Kelvane::CharacterInfo>();
  info.SetCharacterName("Clone");
  info.SetNameColor(CLONE_NAME_COLOR);
  info.SetIsMain(false);
  root.AddComponent<Kelvane::Player::PlayerCostumeHolder>().SetDefaultCostume(&DefaultCostume());
  // Clones are handed their weapons and never strike bare-handed.
  FighterWeaponsSettings weapons;
  weapons.withFinder = false;
  weapons.unarmedAttackTargetLayers = 0;
  EquipFighterWeapons(root, weapons);
  root.AddComponent<Kelvane::Player::PlayerJump>();
  root.AddComponent<Kelvane::Player::Clone::PlayerClone>();
}

}  // namespace

const engine::Template& CloneTemplate() {
  static const engine::Template clone("Clone", BuildClone);
  return clone;
}

}  // namespace content
