/*
 * Holds the table of playable levels and answers lookups in it. The table is filled with the
 * built-in levels on first use, and AddLevel keeps it in build-index order. The Build functions at
 * the end find the scene's own entry and pass its placements to the fuller builders. Pointers and
 * references to levels point into the table, so they must not be kept across AddLevel, which can
 * move or overwrite entries.
 */
#include "content/levels/levels.h"

#include <algorithm>

#include "content/bots/bots.h"
#include "content/levels/scene_list.h"
#include "content/object_names.h"
#include "engine/core/scene.h"

namespace content {

namespace {

using engine::Vector3;

// The five standard gates in two pairs by the side walls and the speed gate behind the start:
// off the ways from the start to the weapons and the fights, so a player goes through one only
// by choice. They stand 4 units ahead of the back wall, their openings facing the start.
std::vector<PlacedGate> GatesBehindStart(float backWall, float halfWidth) {
  // For the arena, backWall -30 and halfWidth 30 give z -26, outer 24 and inner 19; the speed gate
  // stands one unit nearer the wall, at -27.
  const float z = backWall + 4.0f;
  const float outer = halfWidth - 6.0f, inner = halfWidth - 11.0f;
  const std::vector<GateSettings>& standard = StandardGates();
  auto place = [&standard](GateKind kind, Vector3 at) {
    for (const GateSettings& s : standard)
      if (s.kind == kind) return PlacedGate{s, at, 0};
    // A kind absent from the standard list gives a default PlacedGate, so the returned list still
    // has five entries.
    return PlacedGate{};
  };
  return {
      place(GateKind::Invisibility, {-outer, 0, z}), place(GateKind::Drones, {-inner, 0, z}),
      place(GateKind::AddClones, {inner, 0, z}),     place(GateKind::MultiplyClones, {outer, 0, z}),
      place(GateKind::SpeedUp, {0, 0, z - 1.0f}),
  };
}

// The levels must be pushed in rising build index: the table is not sorted afterwards, and
// AddLevel's insertion counts on that order.
std::vector<Level> BuiltInLevels() {
  std::vector<Level> levels;
  {
    Level arena;
    arena.buildIndex = ARENA_SCENE;
    arena.name = "Arena";
    arena.title = "Arena";
    arena.button = ObjectNames::ARENA_BUTTON;
    arena.build = BuildArena;
    arena.playerStart = {0, 0, -20};
    arena.weaponsCentre = {0, 0, 0};
    arena.weaponsRadius = 16;
    arena.zones = {{-12, 0, -22}, {12, 0, -22}, {-22, 0, -8}, {22, 0, -8}, 0};
    arena.gates = GatesBehindStart(-30, 30);
    arena.bots = ArenaBots();
    levels.push_back(std::move(arena));
  }
  {
    Level deathmatch;
    deathmatch.buildIndex = DEATHMATCH_SCENE;
    deathmatch.name = "Deathmatch";
    deathmatch.title = "Deathmatch";
    deathmatch.button = ObjectNames::DEATHMATCH_BUTTON;
    deathmatch.build = BuildDeathmatch;
    deathmatch.playerStart = {0, 0, -30};
    deathmatch.weaponsRadius = 12;
    // Reward and giant zones by the side walls, south of the flags' zones.
    deathmatch.zones = {{-12, 0, -32}, {12, 0, -32}, {-34, 0, -14}, {34, 0, -14}, 0};
    deathmatch.gates = GatesBehindStart(-40, 40);
    deathmatch.bots = DeathmatchBots();
    levels.push_back(std::move(deathmatch));
  }
  {
    Level timed;
    timed.buildIndex = TIMER_SCENE;
    timed.name = "TimerLevel";
    timed.title = "Timer";
    timed.button = ObjectNames::TIMER_BUTTON;
    timed.build = BuildTimerLevel;
    timed.playerStart = {0, 0, -25};
    timed.weaponsRadius = 12;
    timed.zones = {{-12, 0, -27}, {12, 0, -27}, {-26, 0, 10}, {26, 0, 10}, 0};
    timed.gates = GatesBehindStart(-35, 35);
    timed.bots = TimedLevelBots();
    levels.push_back(std::move(timed));
  }
  return levels;
}

std::vector<Level>& Table() {
  // A local static is built on the first call, so the table is ready however early it is asked
  // for.
  static std::vector<Level> levels = BuiltInLevels();
  return levels;
}

}  // namespace

const Level* FindLevel(int buildIndex) {
  for (const Level& level : Table())
    if (level.buildIndex == buildIndex) return &level;
  return nullptr;
}

int LevelCount() { return static_cast<int>(Table().size()); }

// Bounds are checked: a negative i turns into a huge size_t and throws std::out_of_range, just
// like an i past the end.
const Level& LevelAt(int i) { return Table().at(static_cast<size_t>(i)); }

std::string LevelIndexList() {
  std::string out;
  for (const Level& level : Table()) out += (out.empty() ? "" : ", ") + std::to_string(level.buildIndex);
  return out;
}

void AddLevel(Level level) {
  std::vector<Level>& levels = Table();
  auto same =
      std::find_if(levels.begin(), levels.end(), [&](const Level& l) { return l.buildIndex == level.buildIndex; });
  if (same != levels.end()) {
    *same = std::move(level);
    return;
  }
  // Inserting before the first larger index keeps the order: with 1, 2 and 3 present, index 5 goes
  // to the end and 0 to the front.
  auto at = std::find_if(levels.begin(), levels.end(), [&](const Level& l) { return l.buildIndex > level.buildIndex; });
  levels.insert(at, std::move(level));
}

const Level& LevelOf(const engine::Scene& scene) {
  // Static, so the returned reference stays valid after the call.
  static const Level none;
  const Level* level = FindLevel(scene.BuildIndex());
  return level ? *level : none;
}

BotsRig BuildBots(engine::Scene& scene) {
  BotsSettings settings;
  settings.placements = LevelOf(scene).bots;
  return BuildBots(scene, settings);
}

Gates BuildGates(engine::Scene& scene) {
  const std::vector<PlacedGate>& gates = LevelOf(scene).gates;
  // An empty list skips the fuller builder and gives a default Gates.
  return gates.empty() ? Gates{} : BuildGates(scene, gates);
}

CostumeZones BuildCostumeZones(engine::Scene& scene) { return BuildCostumeZones(scene, LevelOf(scene).zones); }

}  // namespace content
