// The autopilot plays every level well, for several seeds: a person's way of playing reaches what
// each level offers. The seeds' runs go in parallel, each in a process of its own.
#include <iterator>
#include <set>
#include <span>
#include <thread>

#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"
#include "tests/support/sanitized.h"

namespace {

using scenario::Json;
using scenario::Line;

constexpr int ALL_SEEDS[] = {1, 2, 3, 4, 5};
// Under the sanitizers a run is several times slower: one seed checks the same code paths.
const std::span<const int> SEEDS(ALL_SEEDS, test_support::SANITIZED ? 1 : std::size(ALL_SEEDS));

// One run per seed of `options` plus `--seed K`, all at once; their traces in seed order.
std::vector<std::unique_ptr<scenario::Run>> RunSeeds(const std::string& options) {
  std::vector<std::unique_ptr<scenario::Run>> runs;
  for (int seed : SEEDS) runs.push_back(std::make_unique<scenario::Run>("-" + std::to_string(seed)));
  std::vector<bool> ok(runs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < runs.size(); ++i)
    threads.emplace_back([&, i] { ok[i] = runs[i]->Sim(options + " --seed " + std::to_string(SEEDS[i])); });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_TRUE(ok[i]) << "seed " << SEEDS[i];
  return runs;
}

TEST(AutopilotLevels, InTheDeathmatchItKillsAndTakesAFlag) {
  // 300 s is the bar; the walks round the cover, the gates and the flags take well under it.
  const auto runs = RunSeeds("--scene 0 --consent obtained --autopilot --level 2 --seconds 210");
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(SEEDS[i]));
    const scenario::Run& run = *runs[i];
    EXPECT_GE(run.FindAll(Line(sim::TraceEvent::KILL, {{"killer", content::ObjectNames::PLAYER_CHARACTER}})).size(),
              5u);
    EXPECT_GE(run.Find(Line(sim::TraceEvent::FLAG_CAPTURED, {{"team", "yellow"}})), 0);
    EXPECT_GE(run.Find(Line(sim::TraceEvent::WEAPON_PICK_UP, {{"who", content::ObjectNames::PLAYER_CHARACTER}})), 0);
  }
}

TEST(AutopilotLevels, InTheTimedLevelItEndsInTheTopThreeAndTheEndStopsTheMatch) {
  const auto runs = RunSeeds("--scene 0 --consent obtained --autopilot --level 3 --seconds 305");
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(SEEDS[i]));
    const scenario::Run& run = *runs[i];
    const int end = run.Find(Line(sim::TraceEvent::LEADERBOARD, {{"reason", "end"}}));
    ASSERT_GE(end, 0);
    int place = 0;
    for (const Json& row : run.At(end)["rows"])
      if (row["player"] == true) place = row["place"];
    EXPECT_GE(place, 1);
    EXPECT_LE(place, 3);
    // Time's up: nobody is hit any more, the board stays as it opened, no interstitial covers it.
    EXPECT_EQ(run.Find(Line(sim::TraceEvent::HIT), end), -1);
    EXPECT_EQ(run.Find(Line(sim::TraceEvent::LEADERBOARD), end + 1), -1);
    EXPECT_EQ(run.Find(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowInterstitial"}}), end), -1);
  }
}

TEST(AutopilotLevels, InTheArenaItGoesThroughEveryKindOfGate) {
  const auto runs = RunSeeds("--scene 0 --consent obtained --autopilot --level 1 --seconds 60");
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(SEEDS[i]));
    std::set<std::string> kinds;
    for (const Json& grant : runs[i]->Events(sim::TraceEvent::GATE_GRANT)) kinds.insert(grant["kind"]);
    EXPECT_EQ(kinds, (std::set<std::string>{"add_clones", "multiply_clones", "drone", "speed_up", "invisibility"}));
    EXPECT_GE(runs[i]->Find(Line(sim::TraceEvent::KILL, {{"killer", content::ObjectNames::PLAYER_CHARACTER}})), 0);
  }
}

}  // namespace
