#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/bots/bot_template.h"
#include "content/bots/bots.h"
#include "content/gates/gates.h"
#include "content/zones/costume_zones.h"
#include "engine/math/vector3.h"

namespace engine {
class Scene;
}

namespace content {

// One playable level: what the menu shows for it, how its scene is built and where its pieces
// stand. Scene building, the menu's buttons, the simulator's and the window's options and the
// autopilot all read this table; nothing else knows which build indexes are levels.
struct Level {
  int buildIndex = 0;
  // The scene's name, as scene loads report it.
  std::string name;
  // The menu button's label and object name.
  std::string title;
  std::string button;
  // Fills the empty scene; the placements below are read through FindLevel(scene.BuildIndex()).
  std::function<void(engine::Scene&)> build;

  engine::Vector3 playerStart;
  float playerYaw = 0;  // degrees
  // The weapon pick-ups stand on a ring round `weaponsCentre`, the bomb in the middle.
  engine::Vector3 weaponsCentre;
  float weaponsRadius = 12.0f;
  CostumeZonePlaces zones;
  // Each gate with its own place and facing.
  std::vector<PlacedGate> gates;
  std::vector<BotPlacement> bots;
};

// The level of that build index, or null (the main menu is not a level).
const Level* FindLevel(int buildIndex);
// The number of levels; LevelAt(0 .. LevelCount() - 1) lists them in build-index order.
int LevelCount();
const Level& LevelAt(int i);
// The build indexes of the levels, joined by commas ("1, 2, 3"), for messages.
std::string LevelIndexList();

// Adds a level to the table (a new build index, or replaces the one there). Call it before the
// scenes are registered with an application.
void AddLevel(Level level);

// A level builder's standard pieces, each reading its place from the scene's table entry.
// The player's start of the scene's level (the origin outside any level).
const Level& LevelOf(const engine::Scene& scene);
// The pieces at the places of the scene's level: the bots (with the scene's costume zones and
// weapons), the gates (none outside a level) and the four costume zones.
BotsRig BuildBots(engine::Scene& scene);
Gates BuildGates(engine::Scene& scene);
CostumeZones BuildCostumeZones(engine::Scene& scene);

}  // namespace content
