#include "content/levels/scene_list.h"

#include "content/bots/bots.h"
#include "content/combat/dummy_target.h"
#include "content/combat/pop_ups.h"
#include "content/dressing/ads.h"
#include "content/dressing/level_dressing.h"
#include "content/dressing/menu_dressing.h"
#include "content/dressing/tutorial_arrow.h"
#include "content/enemies/enemy_spawners.h"
#include "content/flags/flags.h"
#include "content/gates/gates.h"
#include "content/layers.h"
#include "content/levels/level_buttons.h"
#include "content/levels/levels.h"
#include "content/match/kill_feed.h"
#include "content/match/timed_level.h"
#include "content/player/player_template.h"
#include "content/projectiles/projectiles_pool.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "content/weapons/weapon_pick_ups.h"
#include "content/zones/costume_zones.h"
#include "content/zones/reward_zone_timer.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/core/scene_installer.h"
#include "game/enemies/enemies_holder.h"
#include "game/match/flag.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/player.h"
#include "game/player/player_input.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapons_holder.h"

namespace content {

// Every level's first part: ground and cover come before it, fighters after it.
// The player with its interface and cameras, the scene's services and wallet, the pools and zones.
PlayerRig BuildLevelCommon(engine::Scene& scene) {
  const Level& level = LevelOf(scene);
  const engine::Vector3 playerStart = level.playerStart;
  engine::GameObject& camera = BuildMainCamera(scene, playerStart + engine::Vector3{0, 3, -6}, playerStart);
  BuildSceneServices(scene);
  BuildLevelWallet(scene);
  PlayerRig rig = BuildPlayer(scene, camera.GetComponent<engine::Camera>(), playerStart, level.playerYaw);
  AddRewardZoneTimer(rig.player->Object());
  AddPlayerAdManager(rig.player->Object());
  BuildPopUps(scene);
  BuildProjectilesPool(scene);
  BuildCostumeZones(scene);
  return rig;
}

// The weapon pick-ups on the level's ring; their holder goes to the scene's container. The bomb
// hits whoever `bombTargets` lists (fill it with the level's opponents as they are built).
void BuildLevelWeapons(engine::Scene& scene, const PlayerRig& rig, Kelvane::Enemies::EnemiesHolder& bombTargets) {
  const Level& level = LevelOf(scene);
  WeaponPickUpsPlacement placement;
  placement.enemies = &bombTargets;
  placement.centre = level.weaponsCentre;
  placement.radius = level.weaponsRadius;
  placement.player = rig.player->GetComponent<Kelvane::CharacterInfo>();
  WeaponPickUps pickUps = BuildWeaponPickUps(scene, placement);
  if (auto* installer = scene.FindComponent<SceneInstaller>(true)) installer->AddBinding(pickUps.holder);
}

// Every level's last part, once all its fighters exist: the kill feed lists them.
void FinishLevel(engine::Scene& scene) {
  BuildKillFeed(scene);
  BuildLevelDressing(scene);
}

// The list of opponents the level's bomb hits: scripted enemies and bots, added as they are built.
Kelvane::Enemies::EnemiesHolder& BuildBombTargets(engine::Scene& scene) {
  return scene.CreateObject("BombTargets").AddComponent<Kelvane::Enemies::EnemiesHolder>();
}

void AddBombTargets(Kelvane::Enemies::EnemiesHolder& targets, const std::vector<Health*>& healths) {
  for (Health* health : healths) targets.AddEnemy(health);
}

namespace {

void BuildMainMenu(engine::Scene& scene) {
  BuildWalledFloor(scene, 20.0f, 3.0f);
  BuildMainCamera(scene, {0, 3, -8}, {0, 1, 0});
  BuildMenuDressing(scene);
  BuildSceneServices(scene);
  BuildLevelButtons(scene);
  BuildStartUpObject(scene);
}

}  // namespace

void BuildArena(engine::Scene& scene) {
  BuildWalledFloor(scene, 60.0f, 4.0f);
  // A low platform in the middle that fighters walk onto.
  BuildBlock(scene, "CentrePlatform", {0, 0.15f, 0}, {8, 0.3f, 8}).GetComponent<engine::Collider>()->SetWalkable(true);
  EnemiesRig enemies = BuildEnemySpawners(scene);
  PlayerRig rig = BuildLevelCommon(scene);
  if (auto* installer = scene.FindComponent<SceneInstaller>(true)) installer->AddBinding(enemies.holder);
  Kelvane::Enemies::EnemiesHolder& bombTargets = BuildBombTargets(scene);
  AddBombTargets(bombTargets, enemies.holder->Enemies());
  BuildLevelWeapons(scene, rig, bombTargets);
  // A first pistol on the way from the start, with the training dummy straight ahead of it, out
  // of the drones' reach from the start and the gates.
  BuildWeaponPickUp(scene, {Kelvane::Weapons::WeaponType::Pistol, true, false}, {2, 0, -9})
      .GetTransform()
      .Root()
      .Object()
      .SetName("PickUp_Pistol_Start");
  BuildDummyTarget(scene, "TrainingDummy", {2, 0, -4.6f});
  BuildGates(scene);
  // A bot shares the arena with the scripted enemies: they fight each other and the player.
  BotsSettings bots;
  bots.placements = LevelOf(scene).bots;
  bots.extraEnemies = enemies.holder->Enemies();
  AddBombTargets(bombTargets, BuildBots(scene, bots).healths);
  BuildTutorialArrow(scene, rig.player->GetTransform(), engine::Vector3::Zero());
  BuildMatchMenuButton(scene);
  FinishLevel(scene);
}

void BuildDeathmatch(engine::Scene& scene) {
  BuildWalledFloor(scene, 80.0f, 4.0f);
  BuildBlock(scene, "CoverNorth", {0, 1, 15}, {10, 2, 1});
  BuildBlock(scene, "CoverSouth", {0, 1, -15}, {10, 2, 1});
  PlayerRig rig = BuildLevelCommon(scene);
  Kelvane::Enemies::EnemiesHolder& bombTargets = BuildBombTargets(scene);
  BuildLevelWeapons(scene, rig, bombTargets);
  BuildGates(scene);
  // Clones count for the player's team in flag zones.
  for (Kelvane::Flag* flag : BuildFlags(scene))
    flag->SetClonesController(rig.player->GetComponent<Kelvane::Player::Clone::PlayerClonesController>());
  AddBombTargets(bombTargets, BuildBots(scene).healths);
  BuildMatchMenuButton(scene);
  FinishLevel(scene);
}

void BuildTimerLevel(engine::Scene& scene) {
  BuildWalledFloor(scene, 70.0f, 4.0f);
  BuildBlock(scene, "CoverEast", {15, 1, 0}, {1, 2, 10});
  BuildBlock(scene, "CoverWest", {-15, 1, 0}, {1, 2, 10});
  PlayerRig rig = BuildLevelCommon(scene);
  Kelvane::Enemies::EnemiesHolder& bombTargets = BuildBombTargets(scene);
  BuildLevelWeapons(scene, rig, bombTargets);
  BuildGates(scene);
  // Bots before the board and the feed, which list the fighters built so far.
  AddBombTargets(bombTargets, BuildBots(scene).healths);
  TimedLevel timed = BuildTimedLevel(scene, rig.player->GetComponent<Kelvane::Player::PlayerInput>());
  AddMoneyMultiplierAd(*timed.leaderboard.x2MoneyButton, *timed.leaderboard.leaderboard);
  FinishLevel(scene);
}

void RegisterScenes(engine::Application& app) {
  // Every scene shares the project's layer table, whoever loads it.
  Layers::Install(app);
  auto& scenes = app.Scenes();
  scenes.Register(MAIN_MENU_SCENE, "MainMenu", BuildMainMenu);
  for (int i = 0; i < LevelCount(); ++i) {
    const Level& level = LevelAt(i);
    scenes.Register(level.buildIndex, level.name, level.build);
  }
}

}  // namespace content
