#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "game/match/flag_color.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane::Enemies {
class EnemiesHolder;
}
namespace Kelvane::Weapons {
class WeaponsHolder;
}
namespace Kelvane::Player {
class PlayerCostumesGiversHolder;
namespace Fake {
class FakePlayer;
}
}  // namespace Kelvane::Player

namespace content {

// Sizes and settings of a bot player (world units, world units per second).
struct BotLook {
  static constexpr float RADIUS = 0.35f;
  static constexpr float HEIGHT = 1.8f;
  static constexpr float BAR_HEIGHT = HEIGHT + 0.3f;
  static constexpr float NAME_HEIGHT = HEIGHT + 0.55f;
  static constexpr float MOVE_SPEED = 4.0f;
  static constexpr float ACCELERATION = 10.0f;
  static constexpr float ANGULAR_SPEED = 360.0f;  // degrees per second
  static constexpr float AGENT_RADIUS = 0.5f;
};

// A bot player "Bot" (or "FlagInvaderBot", which also carries a FlagInvader and fights as one):
// - root on the enemy layer: a kinematic rigid body with a solid capsule (so zones, pick-ups and
//   flags see it walk in), CharacterInfo, EnemyHealth of 100 with its bar and name label, the
//   hit boxes "BotBody" and "BotHead" on the hit-box layer, PlayersReSpawner,
//   PlayerCostumeHolder wearing the default costume, GroundChecker, PlayerJump, the attacker
//   with a weapon finder and its own model of every weapon (EquipFighterWeapons), a navigation
//   agent, FakePlayerMover and the FakePlayer brain.
const engine::Template& BotTemplate(bool isFlagInvader);

// Name colours of the teams; the player's own yellow is the player's.
engine::Color32 TeamNameColor(Kelvane::FlagColor team);

// Who a bot is, where it starts and where it roams.
struct BotPlacement {
  std::string name;
  Kelvane::FlagColor team = Kelvane::FlagColor::Gray;
  // Counted at flags, and fights as a flag invader: it roams and shoots whoever comes near.
  bool isFlagInvader = false;
  engine::Vector3 position;
  float yaw = 0;  // degrees
  // The roaming area: random points within `roamRadius` of `roamCenter`.
  engine::Vector3 roamCenter;
  float roamRadius = 10.0f;
};

// Where a bot finds costume zones, weapons and enemies.
struct BotSources {
  Kelvane::Player::PlayerCostumesGiversHolder* costumeZones = nullptr;
  Kelvane::Weapons::WeaponsHolder* weapons = nullptr;
  Kelvane::Enemies::EnemiesHolder* enemies = nullptr;
};

// A bot from the template, named, coloured by its team, placed and wired to its sources.
Kelvane::Player::Fake::FakePlayer& BuildBot(engine::Scene& scene, const BotPlacement& placement,
                                            const BotSources& sources);

}  // namespace content
