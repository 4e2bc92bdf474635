#include "content/bots/bot_template.h"

#include "content/combat/fighter_parts.h"
#include "content/layers.h"
#include "content/player/costumes.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health_view.h"
#include "game/match/flag_invader.h"
#include "game/player/fake/fake_player.h"
#include "game/player/fake/fake_player_mover.h"
#include "game/player/ground_checker.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_jump.h"
#include "game/player/players_re_spawner.h"

namespace content {

namespace {

using engine::Vector3;

constexpr Vector3 HIT_BODY_CENTER{0, 0.65f, 0};
constexpr Vector3 HIT_BODY_SIZE{0.7f, 1.3f, 0.5f};
constexpr Vector3 HIT_HEAD_CENTER{0, 1.55f, 0};
constexpr Vector3 HIT_HEAD_SIZE{0.5f, 0.5f, 0.5f};

void BuildBotTree(engine::GameObject& root, bool isFlagInvader) {
  root.SetLayer(Layers::ENEMY);
  // Kinematic: the agent moves the object, and the body makes the capsule a moving collider, so
  // costume zones, pick-ups and flags (static volumes) hear it walk in.
  root.AddComponent<engine::RigidBody>().SetKinematic(true);
  root.AddComponent<engine::CapsuleCollider>(BotLook::RADIUS, BotLook::HEIGHT)
      .SetCenter({0, BotLook::HEIGHT * 0.5f, 0});

  auto& info = root.AddComponent<Kelvane::CharacterInfo>();
  info.SetCharacterName("Bot");
  info.SetView(&BuildNameLabel(root, BotLook::NAME_HEIGHT));

  auto& health = root.AddComponent<Kelvane::EnemyHealth>();
  HealthView& bar = BuildHealthBar(root, BotLook::BAR_HEIGHT);
  // Shown full by the reset before the bot's first frame.
  if (engine::Slider* slider = bar.Slider()) slider->Object().SetActive(false);
  health.SetView(&bar);
  Kelvane::Damageable& hitBody = BuildHitBox(root, "BotBody", HIT_BODY_CENTER, HIT_BODY_SIZE);
  Kelvane::Damageable& hitHead = BuildHitBox(root, "BotHead", HIT_HEAD_CENTER, HIT_HEAD_SIZE);
  // A hit names the body its collider belongs to: each hit box is its own (kinematic) body, so a
  // ray that hits it names the hit box, not the bot's root.
  for (Kelvane::Damageable* box : {&hitBody, &hitHead})
    box->Object().AddComponent<engine::RigidBody>().SetKinematic(true);
  health.SetDamageables({&hitBody, &hitHead});

  root.AddComponent<Kelvane::Player::PlayersReSpawner>();
  root.AddComponent<Kelvane::Player::PlayerCostumeHolder>().SetDefaultCostume(&DefaultCostume());
  root.AddComponent<Kelvane::GroundChecker>().SetGroundLayers(Layers::GROUND_MASK);
  root.AddComponent<Kelvane::Player::PlayerJump>();
  EquipFighterWeapons(root);

  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.SetSpeed(BotLook::MOVE_SPEED);
  agent.SetAcceleration(BotLook::ACCELERATION);
  agent.SetAngularSpeed(BotLook::ANGULAR_SPEED);
  agent.SetRadius(BotLook::AGENT_RADIUS);
  agent.SetHeight(BotLook::HEIGHT);
  // Unarmed bots walk through each other's way; a weapon in hand turns avoidance on.
  agent.SetObstacleAvoidance(engine::ObstacleAvoidanceType::None);
  root.AddComponent<Kelvane::Player::Fake::FakePlayerMover>();

  if (isFlagInvader) root.AddComponent<Kelvane::FlagInvader>();
  root.AddComponent<Kelvane::Player::Fake::FakePlayer>();
}

}  // namespace

const engine::Template& BotTemplate(bool isFlagInvader) {
  static const engine::Template bot("Bot", [](engine::GameObject& root) { BuildBotTree(root, false); });
  static const engine::Template invader("FlagInvaderBot", [](engine::GameObject& root) { BuildBotTree(root, true); });
  return isFlagInvader ? invader : bot;
}

engine::Color32 TeamNameColor(Kelvane::FlagColor team) {
  switch (team) {
    case Kelvane::FlagColor::Red: return {230, 60, 60, 255};
    case Kelvane::FlagColor::Yellow: return {255, 214, 0, 255};
    case Kelvane::FlagColor::Blue: return {40, 200, 240, 255};
    case Kelvane::FlagColor::DarkBlue: return {70, 90, 235, 255};
    default: return {175, 175, 175, 255};
  }
}

Kelvane::Player::Fake::FakePlayer& BuildBot(engine::Scene& scene, const BotPlacement& placement,
                                            const BotSources& sources) {
  // Placed before its first frame, where the brain takes its spawn pose.
  engine::GameObject& root = scene.Instantiate(BotTemplate(placement.isFlagInvader), placement.position,
                                               engine::Quaternion::Euler(0, placement.yaw, 0));
  root.SetName(placement.name);

  const engine::Color32 color = TeamNameColor(placement.team);
  auto* info = root.GetComponent<Kelvane::CharacterInfo>();
  info->SetCharacterName(placement.name);
  info->SetNameColor(color);
  // Outside scene building the label took the template's name and colour at creation already.
  if (engine::Text* label = info->View()) {
    label->SetText(placement.name);
    label->SetColor(color.ToColor());
  }

  if (auto* invader = root.GetComponent<Kelvane::FlagInvader>()) invader->SetTeamColor(placement.team);
  auto* mover = root.GetComponent<Kelvane::Player::Fake::FakePlayerMover>();
  mover->SetMovementCenter(placement.roamCenter);
  mover->SetMovementRadius(placement.roamRadius);

  auto* bot = root.GetComponent<Kelvane::Player::Fake::FakePlayer>();
  bot->SetCostumeGiver(sources.costumeZones);
  bot->SetWeaponsHolder(sources.weapons);
  bot->SetEnemiesHolder(sources.enemies);
  return *bot;
}

}  // namespace content
