#include "content/scenes/scene_list.h"

#include "content/scenes/environment.h"
#include "engine/core/application.h"

namespace content {

namespace {

void BuildMainMenu(engine::Scene& scene) {
  BuildWalledFloor(scene, 20.0f, 3.0f);
  BuildMainCamera(scene, {0, 3, -8}, {0, 1, 0});
}

void BuildArena(engine::Scene& scene) {
  BuildWalledFloor(scene, 60.0f, 4.0f);
  BuildBlock(scene, "CentrePlatform", {0, 0.25f, 0}, {8, 0.5f, 8});
  BuildMainCamera(scene, {0, 6, -14}, {0, 1, 0});
}

void BuildDeathmatch(engine::Scene& scene) {
  BuildWalledFloor(scene, 80.0f, 4.0f);
  BuildBlock(scene, "CoverNorth", {0, 1, 15}, {10, 2, 1});
  BuildBlock(scene, "CoverSouth", {0, 1, -15}, {10, 2, 1});
  BuildMainCamera(scene, {0, 6, -14}, {0, 1, 0});
}

void BuildTimerLevel(engine::Scene& scene) {
  BuildWalledFloor(scene, 70.0f, 4.0f);
  BuildBlock(scene, "CoverEast", {15, 1, 0}, {1, 2, 10});
  BuildBlock(scene, "CoverWest", {-15, 1, 0}, {1, 2, 10});
  BuildMainCamera(scene, {0, 6, -14}, {0, 1, 0});
}

}  // namespace

void RegisterScenes(engine::Application& app) {
  auto& scenes = app.Scenes();
  scenes.Register(MAIN_MENU_SCENE, "MainMenu", BuildMainMenu);
  scenes.Register(ARENA_SCENE, "Arena", BuildArena);
  scenes.Register(DEATHMATCH_SCENE, "Deathmatch", BuildDeathmatch);
  scenes.Register(TIMER_SCENE, "TimerLevel", BuildTimerLevel);
}

}  // namespace content
