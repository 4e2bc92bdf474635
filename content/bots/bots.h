#pragma once
#include <vector>

#include "content/bots/bot_template.h"

class Health;

namespace engine {
class Scene;
}

namespace content {

// The bots of a level, in the order they were built, and what they were wired to.
struct BotsRig {
  std::vector<Kelvane::Player::Fake::FakePlayer*> bots;
  // Every bot's health, in the same order (for a holder the bomb kills, say).
  std::vector<Health*> healths;
  Kelvane::Player::PlayerCostumesGiversHolder* costumeZones = nullptr;
};

struct BotsSettings {
  std::vector<BotPlacement> placements;
  // The costume zones bots choose from; when none is given, "BotCostumeZones" lists every
  // costume zone of the scene so far.
  Kelvane::Player::PlayerCostumesGiversHolder* costumeZones = nullptr;
  // The pick-ups bots go for; when none is given, the scene's first WeaponsHolder.
  Kelvane::Weapons::WeaponsHolder* weapons = nullptr;
  // Healths every bot hunts besides the player and the other teams' bots (scripted enemies).
  std::vector<Health*> extraEnemies;
};

// The deathmatch's seven bots. Four are flag invaders roaming a flag's zone: red "Crimson" and
// yellow "Sunny" (the player's team) at FlagWest, blue "Azure" and dark blue "Navy" fighting over
// FlagEast (FlagNorth is left to the player). Red "Ruby", blue "Cyan" and gray "Ash" hunt across
// the map. All start in the north half, away from the player's start.
std::vector<BotPlacement> DeathmatchBots();
// The arena's one bot, gray "Rookie", who hunts the player and the scripted enemies.
std::vector<BotPlacement> ArenaBots();
// The timed level's five bots, none of them flag invaders: "Blaze", "Frost", "Viper", "Shadow"
// and "Rocket" of the red, blue, dark blue and gray teams.
std::vector<BotPlacement> TimedLevelBots();

// The list "BotCostumeZones" of every costume zone in the scene so far, in creation order.
Kelvane::Player::PlayerCostumesGiversHolder& BuildBotCostumeZones(engine::Scene& scene);

// Builds the bots, each with its own list of enemies "<name>Enemies" under "BotEnemies": the
// player (unless the bot is yellow, the player's team), every other bot not of its team (gray
// bots have no team: everyone else is their enemy) and the extra enemies. Build them after the
// player, the costume zones and the weapon pick-ups, and before the leaderboard and the kill
// feed, which list the fighters built before them.
BotsRig BuildBots(engine::Scene& scene, const BotsSettings& settings);

}  // namespace content
