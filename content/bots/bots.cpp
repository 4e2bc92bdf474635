/*
 * Holds the bot rosters of three levels and turns a roster into fighters that know whom to hunt.
 * BuildBots works in two passes: the first builds the bots, each around an enemy list that is
 * still empty, and the second fills the lists once all healths exist. Bots, healths and enemy
 * lists stay parallel to settings.placements, so one index picks the same fighter in all of them.
 */
#include "content/bots/bots.h"

#include <string>

#include "engine/core/scene.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/enemies/enemies_holder.h"
#include "game/player/costume_giver.h"
#include "game/player/fake/fake_player.h"
#include "game/player/fake/player_costumes_givers_holder.h"
#include "game/weapons/weapons_holder.h"

namespace content {

namespace {

using Kelvane::FlagColor;

// Flag invaders keep inside their flag's zone (10 units a side).
constexpr float FLAG_ROAM_RADIUS = 4.0f;
constexpr engine::Vector3 FLAG_WEST{-24, 0, 0};
constexpr engine::Vector3 FLAG_EAST{24, 0, 0};

// Gray against Gray is true although the colours match; Red against Red is false. Testing only `a`
// for gray is enough, because a gray `b` beside any other `a` already differs.
bool AreEnemies(FlagColor a, FlagColor b) { return a != b || a == FlagColor::Gray; }

// The player's health: the fighter whose identity is the main one.
Health* FindPlayerHealth(const engine::Scene& scene) {
  std::vector<Kelvane::CharacterInfo*> infos;
  scene.FindComponents(infos, true);
  for (const Kelvane::CharacterInfo* info : infos)
    if (info->IsMain())
      if (Health* health = info->GetComponent<Health>()) return health;
  // A main identity without a Health is passed over. BuildBots takes null to mean that no list
  // gets the player.
  return nullptr;
}

}  // namespace

// Rows fill BotPlacement in field order, so reordering that struct shifts the values here. A start
// may lie outside the roaming area: "Crimson" starts at z = 30 but roams within 4 units of
// FLAG_WEST at z = 0.
std::vector<BotPlacement> DeathmatchBots() {
  return {
      {"Crimson", FlagColor::Red, true, {-30, 0, 30}, 180, FLAG_WEST, FLAG_ROAM_RADIUS},
      {"Azure", FlagColor::Blue, true, {30, 0, 30}, 180, FLAG_EAST, FLAG_ROAM_RADIUS},
      {"Navy", FlagColor::DarkBlue, true, {20, 0, 36}, 180, FLAG_EAST, FLAG_ROAM_RADIUS},
      {"Sunny", FlagColor::Yellow, true, {-24, 0, 36}, 180, FLAG_WEST, FLAG_ROAM_RADIUS},
      {"Ruby", FlagColor::Red, false, {-15, 0, 34}, 180, {}, 10},
      {"Cyan", FlagColor::Blue, false, {15, 0, 34}, 180, {}, 10},
      {"Ash", FlagColor::Gray, false, {-35, 0, 20}, 135, {}, 10},
  };
}

std::vector<BotPlacement> ArenaBots() {
  return {
      {"Rookie", FlagColor::Gray, false, {0, 0, 26}, 180, {0, 0, 10}, 12},
  };
}

std::vector<BotPlacement> TimedLevelBots() {
  return {
      {"Blaze", FlagColor::Red, false, {-20, 0, 25}, 180, {}, 10},
      {"Frost", FlagColor::Blue, false, {20, 0, 25}, 180, {}, 10},
      {"Viper", FlagColor::DarkBlue, false, {0, 0, 30}, 180, {}, 10},
      {"Shadow", FlagColor::Gray, false, {-28, 0, -5}, 90, {}, 10},
      {"Rocket", FlagColor::Red, false, {28, 0, -5}, -90, {}, 10},
  };
}

Kelvane::Player::PlayerCostumesGiversHolder& BuildBotCostumeZones(engine::Scene& scene) {
  std::vector<Kelvane::Player::CostumeGiver*> givers;
  scene.FindComponents(givers, true);
  auto& holder = scene.CreateObject("BotCostumeZones").AddComponent<Kelvane::Player::PlayerCostumesGiversHolder>();
  holder.SetCostumeGivers(givers);
  return holder;
}

BotsRig BuildBots(engine::Scene& scene, const BotsSettings& settings) {
  BotsRig rig;
  // Without placements the scene gets no helper objects, and costumeZones stays null even if the
  // settings name a list.
  if (settings.placements.empty()) return rig;
  rig.costumeZones = settings.costumeZones ? settings.costumeZones : &BuildBotCostumeZones(scene);
  Kelvane::Weapons::WeaponsHolder* weapons =
      settings.weapons ? settings.weapons : scene.FindComponent<Kelvane::Weapons::WeaponsHolder>(true);
  Health* player = FindPlayerHealth(scene);

  engine::GameObject& lists = scene.CreateObject("BotEnemies");
  std::vector<Kelvane::Enemies::EnemiesHolder*> enemies;
  for (const BotPlacement& placement : settings.placements) {
    engine::GameObject& list = scene.CreateObject(placement.name + "Enemies", &lists.GetTransform());
    // The holder exists before its bot because BuildBot takes it among the sources; it is filled
    // further down through the same pointer.
    enemies.push_back(&list.AddComponent<Kelvane::Enemies::EnemiesHolder>());
    Kelvane::Player::Fake::FakePlayer& bot = BuildBot(scene, placement, {rig.costumeZones, weapons, enemies.back()});
    rig.bots.push_back(&bot);
    rig.healths.push_back(bot.GetComponent<Health>());
  }

  // Every bot is known now: fill each one's list.
  for (size_t i = 0; i < rig.bots.size(); ++i) {
    const FlagColor team = settings.placements[i].team;
    if (player && team != FlagColor::Yellow) enemies[i]->AddEnemy(player);
    // Without `j != i` a gray bot would list itself, since AreEnemies(Gray, Gray) is true.
    // Hostility is mutual: red "Ruby" and gray "Ash" list each other, while "Ruby" and "Crimson",
    // both red, do not.
    for (size_t j = 0; j < rig.bots.size(); ++j)
      if (j != i && AreEnemies(team, settings.placements[j].team)) enemies[i]->AddEnemy(rig.healths[j]);
    for (Health* extra : settings.extraEnemies) enemies[i]->AddEnemy(extra);
  }
  return rig;
}

}  // namespace content
