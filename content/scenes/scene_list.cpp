#include "content/scenes/scene_list.h"

#include "content/combat/dummy_target.h"
#include "content/combat/pop_ups.h"
#include "content/layers.h"
#include "content/player/player_template.h"
#include "content/menu/level_buttons.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"
#include "engine/core/application.h"

namespace content {

namespace {

// What every level has: the player with its interface and cameras, and the pop-up views.
void BuildLevelCommon(engine::Scene& scene, engine::Vector3 playerStart, float playerYaw) {
  engine::GameObject& camera = BuildMainCamera(scene, playerStart + engine::Vector3{0, 3, -6}, playerStart);
  BuildPlayer(scene, camera.GetComponent<engine::Camera>(), playerStart, playerYaw);
  BuildPopUps(scene);
}

void BuildMainMenu(engine::Scene& scene) {
  BuildWalledFloor(scene, 20.0f, 3.0f);
  BuildMainCamera(scene, {0, 3, -8}, {0, 1, 0});
  BuildSceneServices(scene);
  BuildLevelButtons(scene);
  BuildStartUpObject(scene);
}

void BuildArena(engine::Scene& scene) {
  BuildWalledFloor(scene, 60.0f, 4.0f);
  // A low platform in the middle that fighters walk onto.
  BuildBlock(scene, "CentrePlatform", {0, 0.15f, 0}, {8, 0.3f, 8}).GetComponent<engine::Collider>()->SetWalkable(true);
  BuildLevelCommon(scene, {0, 0, -20}, 0);
  BuildDummyTarget(scene, "TrainingDummy", {4, 0, -12});
  BuildSceneServices(scene);
  BuildLevelWallet(scene);
}

void BuildDeathmatch(engine::Scene& scene) {
  BuildWalledFloor(scene, 80.0f, 4.0f);
  BuildBlock(scene, "CoverNorth", {0, 1, 15}, {10, 2, 1});
  BuildBlock(scene, "CoverSouth", {0, 1, -15}, {10, 2, 1});
  BuildLevelCommon(scene, {0, 0, -30}, 0);
  BuildSceneServices(scene);
  BuildLevelWallet(scene);
}

void BuildTimerLevel(engine::Scene& scene) {
  BuildWalledFloor(scene, 70.0f, 4.0f);
  BuildBlock(scene, "CoverEast", {15, 1, 0}, {1, 2, 10});
  BuildBlock(scene, "CoverWest", {-15, 1, 0}, {1, 2, 10});
  BuildLevelCommon(scene, {0, 0, -25}, 0);
  BuildSceneServices(scene);
  BuildLevelWallet(scene);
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
