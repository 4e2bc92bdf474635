// A level added to the level table the way docs/content.md says is a level like the others: the
// menu has its button, the simulator takes it, its pieces stand where its entry puts them, and the
// autopilot plays it.
#include <fstream>
#include <sstream>

#include "app/sim/options.h"
#include "app/sim/simulator.h"
#include "app/sim/trace_events.h"
#include "content/bots/bots.h"
#include "content/levels/levels.h"
#include "content/levels/scene_list.h"
#include "content/match/timed_level.h"
#include "content/object_names.h"
#include "content/scenes/environment.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

// Registers a small extra level, lets the autopilot start from the menu scene and play it, then
// searches the written trace for proof that it did. Skirmish() describes the level and
// BuildSkirmish() builds its scene. This index links the steps: it is the entry's buildIndex, the
// "4" passed as text to --level, and the index expected in the SCENE_LOAD line, so the number and
// the text must change together.
constexpr int SKIRMISH = 4;

void BuildSkirmish(engine::Scene& scene) {
  content::BuildWalledFloor(scene, 50.0f, 4.0f);
  content::BuildBlock(scene, "CoverMiddle", {0, 1, 0}, {8, 2, 1});
  content::PlayerRig rig = content::BuildLevelCommon(scene);
  Kelvane::Enemies::EnemiesHolder& bombTargets = content::BuildBombTargets(scene);
  content::BuildLevelWeapons(scene, rig, bombTargets);
  content::BuildGates(scene);
  // This is the same holder that was handed to BuildLevelWeapons above, so the bots' healths join
  // the bomb's targets only once BuildBots has made them.
  content::AddBombTargets(bombTargets, content::BuildBots(scene).healths);
  content::BuildMatchMenuButton(scene);
  content::FinishLevel(scene);
}

content::Level Skirmish() {
  content::Level level;
  level.buildIndex = SKIRMISH;
  level.name = "Skirmish";
  level.title = "Skirmish";
  level.button = "SkirmishButton";
  level.build = BuildSkirmish;
  level.playerStart = {0, 0, -18};
  level.weaponsCentre = {0, 0, 6};
  level.weaponsRadius = 9;
  level.zones = {{-8, 0, -20}, {8, 0, -20}, {-20, 0, 14}, {20, 0, 14}, 0};
  // The gates are copied from the arena's entry, whose lookup is dereferenced unchecked, so the
  // arena must be in the table.
  for (const content::PlacedGate& gate : content::FindLevel(content::ARENA_SCENE)->gates) {
    content::PlacedGate moved = gate;
    // Only the position changes: an x of 10 becomes 8, and all the gates line up at z -21, behind
    // the player's start at -18.
    moved.position = {gate.position.x * 0.8f, 0, -21};
    level.gates.push_back(moved);
  }
  level.bots = {{"Spark", Kelvane::FlagColor::Red, false, {-10, 0, 18}, 180, {0, 0, 10}, 10},
                {"Pebble", Kelvane::FlagColor::Blue, false, {10, 0, 18}, 180, {0, 0, 10}, 10}};
  return level;
}

TEST(AddedLevel, TheAutopilotChoosesItInTheMenuAndPlaysIt) {
  content::AddLevel(Skirmish());
  ASSERT_NE(content::FindLevel(SKIRMISH), nullptr);
  scenario::Run run;
  std::string error;
  bool help = false;
  auto options =
      sim::ParseSimOptions({"--scene", "0", "--consent", "obtained", "--autopilot", "--level", "4", "--seconds", "60",
                            "--seed", "2", "--quiet", "--trace", run.Path("trace.jsonl").string()},
                           error, help);
  ASSERT_TRUE(options) << error;
  {
    // The inner block destroys the simulator before the trace is opened for reading.
    sim::Simulator simulator(*options);
    ASSERT_TRUE(simulator.Prepare(error)) << error;
    std::ostringstream progress;
    ASSERT_TRUE(simulator.Run(progress, error)) << error;
  }
  std::ifstream in(run.Path("trace.jsonl"));
  // Find searches run.lines, which is filled by hand here because the simulator is driven directly
  // instead of through run.Sim.
  for (std::string text; std::getline(in, text);) run.lines.push_back(Json::parse(text));

  EXPECT_GE(run.Find(Line(sim::TraceEvent::AUTOPILOT_TAP, {{"control", "SkirmishButton"}, {"why", "level"}})), 0);
  const int load = run.Find(Line(sim::TraceEvent::SCENE_LOAD, {{"index", SKIRMISH}, {"name", "Skirmish"}}));
  // Find gives -1 for no match, and the searches below start from this index, so the test stops
  // here without it.
  ASSERT_GE(load, 0);
  // Its own pieces, where its entry puts them: the player, the zones, the gates, the bots.
  EXPECT_GE(run.Find(Line(sim::TraceEvent::GOTO_REACHED, {{"object", "CostumeZone_Ninja"}}), load), 0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::COSTUME_CHANGED, {{"who", "player"}, {"costume", "Costume_Ninja"}}), load),
            0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::WEAPON_PICK_UP, {{"who", content::ObjectNames::PLAYER_CHARACTER}}), load),
            0);
  // No gate is named, so a grant from whichever gate the autopilot passes will do.
  EXPECT_GE(run.Find(Line(sim::TraceEvent::GATE_GRANT), load), 0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::BOT_READY, {{"who", "Spark"}}), load), 0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::BOT_READY, {{"who", "Pebble"}}), load), 0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::KILL, {{"killer", content::ObjectNames::PLAYER_CHARACTER}}), load), 0);
}

}  // namespace
