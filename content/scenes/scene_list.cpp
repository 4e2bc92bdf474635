#include "content/scenes/scene_list.h"

#include "content/bots/bots.h"
#include "content/combat/dummy_target.h"
#include "content/combat/pop_ups.h"
#include "content/flags/flags.h"
#include "content/gates/gates.h"
#include "content/dressing/ads.h"
#include "content/dressing/level_dressing.h"
#include "content/dressing/menu_dressing.h"
#include "content/dressing/tutorial_arrow.h"
#include "content/enemies/enemy_spawners.h"
#include "content/layers.h"
#include "content/match/kill_feed.h"
#include "content/match/timed_level.h"
#include "content/menu/level_buttons.h"
#include "content/player/player_template.h"
#include "content/projectiles/projectiles_pool.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "content/zones/costume_zones.h"
#include "content/zones/reward_zone_timer.h"
#include "content/weapons/weapon_pick_ups.h"
#include "game/combat/character_info.h"
#include "game/core/scene_installer.h"
#include "game/weapons/weapon.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "game/match/flag.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/player.h"
#include "game/player/player_input.h"

namespace content {

namespace {

// Every level's first part: ground and cover come before it, fighters after it.
// The player with its interface and cameras, the scene's services and wallet, the pools and zones.
PlayerRig BuildLevelCommon(engine::Scene& scene, engine::Vector3 playerStart, float playerYaw) {
  engine::GameObject& camera = BuildMainCamera(scene, playerStart + engine::Vector3{0, 3, -6}, playerStart);
  BuildSceneServices(scene);
  BuildLevelWallet(scene);
  PlayerRig rig = BuildPlayer(scene, camera.GetComponent<engine::Camera>(), playerStart, playerYaw);
  AddRewardZoneTimer(rig.player->Object());
  AddPlayerAdManager(rig.player->Object());
  BuildPopUps(scene);
  BuildProjectilesPool(scene);
  BuildCostumeZones(scene);
  return rig;
}

// The weapon pick-ups round `centre`; their holder goes to the scene's container.
void BuildLevelWeapons(engine::Scene& scene, const PlayerRig& rig, engine::Vector3 centre, float radius,
                       Kelvane::Enemies::EnemiesHolder* enemies = nullptr) {
  WeaponPickUpsPlacement placement;
  placement.enemies = enemies;
  placement.centre = centre;
  placement.radius = radius;
  placement.player = rig.player->GetComponent<Kelvane::CharacterInfo>();
  WeaponPickUps pickUps = BuildWeaponPickUps(scene, placement);
  if (auto* installer = scene.FindComponent<SceneInstaller>(true)) installer->SetWeaponsHolder(pickUps.holder);
}

// Every level's last part, once all its fighters exist: the kill feed lists them.
void FinishLevel(engine::Scene& scene) {
  BuildKillFeed(scene);
  BuildLevelDressing(scene);
}

void BuildMainMenu(engine::Scene& scene) {
  BuildWalledFloor(scene, 20.0f, 3.0f);
  BuildMainCamera(scene, {0, 3, -8}, {0, 1, 0});
  BuildMenuDressing(scene);
  BuildSceneServices(scene);
  BuildLevelButtons(scene);
  BuildStartUpObject(scene);
}

void BuildArena(engine::Scene& scene) {
  BuildWalledFloor(scene, 60.0f, 4.0f);
  // A low platform in the middle that fighters walk onto.
  BuildBlock(scene, "CentrePlatform", {0, 0.15f, 0}, {8, 0.3f, 8}).GetComponent<engine::Collider>()->SetWalkable(true);
  EnemiesRig enemies = BuildEnemySpawners(scene);
  PlayerRig rig = BuildLevelCommon(scene, {0, 0, -20}, 0);
  if (auto* installer = scene.FindComponent<SceneInstaller>(true)) installer->SetEnemiesHolder(enemies.holder);
  BuildLevelWeapons(scene, rig, {0, 0, 0}, 16, enemies.holder);
  // A first pistol on the way from the start, with the training dummy straight ahead of it.
  BuildWeaponPickUp(scene, {Kelvane::Weapons::WeaponType::Pistol, true, false}, {3.4f, 0, -17})
      .GetTransform().Root().Object().SetName("PickUp_Pistol_Start");
  BuildDummyTarget(scene, "TrainingDummy", {4, 0, -12});
  BuildGates(scene);
  BuildTutorialArrow(scene, rig.player->GetTransform(), engine::Vector3::Zero());
  BuildMatchMenuButton(scene);
  FinishLevel(scene);
}

void BuildDeathmatch(engine::Scene& scene) {
  BuildWalledFloor(scene, 80.0f, 4.0f);
  BuildBlock(scene, "CoverNorth", {0, 1, 15}, {10, 2, 1});
  BuildBlock(scene, "CoverSouth", {0, 1, -15}, {10, 2, 1});
  PlayerRig rig = BuildLevelCommon(scene, {0, 0, -30}, 0);
  BuildLevelWeapons(scene, rig, {0, 0, 0}, 12);
  // Clones count for the player's team in flag zones.
  for (Kelvane::Flag* flag : BuildFlags(scene))
    flag->SetClonesController(rig.player->GetComponent<Kelvane::Player::Clone::PlayerClonesController>());
  BuildBots(scene);
  BuildMatchMenuButton(scene);
  FinishLevel(scene);
}

void BuildTimerLevel(engine::Scene& scene) {
  BuildWalledFloor(scene, 70.0f, 4.0f);
  BuildBlock(scene, "CoverEast", {15, 1, 0}, {1, 2, 10});
  BuildBlock(scene, "CoverWest", {-15, 1, 0}, {1, 2, 10});
  PlayerRig rig = BuildLevelCommon(scene, {0, 0, -25}, 0);
  BuildLevelWeapons(scene, rig, {0, 0, 0}, 12);
  // Bots before the board and the feed, which list the fighters built so far.
  BuildBots(scene);
  TimedLevel timed = BuildTimedLevel(scene, rig.player->GetComponent<Kelvane::Player::PlayerInput>());
  AddMoneyMultiplierAd(*timed.leaderboard.x2MoneyButton, *timed.leaderboard.leaderboard);
  FinishLevel(scene);
}

}  // namespace

void RegisterScenes(engine::Application& app) {
  // Every scene shares the project's layer table, whoever loads it.
  Layers::Install(app);
  auto& scenes = app.Scenes();
  scenes.Register(MAIN_MENU_SCENE, "MainMenu", BuildMainMenu);
  scenes.Register(ARENA_SCENE, "Arena", BuildArena);
  scenes.Register(DEATHMATCH_SCENE, "Deathmatch", BuildDeathmatch);
  scenes.Register(TIMER_SCENE, "TimerLevel", BuildTimerLevel);
}

}  // namespace content
