// The player's group in the arena, started from the main menu as a person plays: the add-clones
// gate is free the first time, asks for an advertisement the second time, and the clones raise
// the damage of the player's shots.
#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;

TEST(ArenaGroup, GatesGrantClonesFreeThenThroughAnAdvertisementAndClonesRaiseTheDamage) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 2, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
      R"({"t": 9.5, "do": "stick", "x": 0, "y": -1})",
      R"({"t": 10.5, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 11, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
      R"({"t": 17.2, "do": "stick", "x": 0, "y": -1})",
      R"({"t": 18.2, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 18.5, "do": "goto", "object": "PickUp_Pistol_Start", "distance": 0.2})",
      R"({"t": 24, "do": "aim", "object": "TrainingDummy"})",
      R"({"t": 25, "do": "press", "control": "Attack"})",
      R"({"t": 32, "do": "release", "control": "Attack"})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads viewer=watch --seconds 33"));

  auto joined = run.Events(sim::TraceEvent::CLONES_JOINED);
  ASSERT_GE(joined.size(), 2u);
  // First pass: two clones at once, free, with no advertisement before them.
  EXPECT_EQ(joined[0]["count"], 2);
  EXPECT_EQ(joined[0]["paid"], false);
  int firstJoin = run.Find([](const Json& j) { return j["event"] == sim::TraceEvent::CLONES_JOINED; });
  int firstAd =
      run.Find([](const Json& j) { return j["event"] == sim::TraceEvent::ADS_CALL && j["name"] == "ShowRewardedAd"; });
  ASSERT_GE(firstAd, 0);
  EXPECT_LT(firstJoin, firstAd);
  // Second pass: an "add Clones" advertisement, the gate cools down, and the clones join once it is watched.
  EXPECT_EQ(run.lines[static_cast<size_t>(firstAd)]["placement"], "add Clones");
  EXPECT_GE(run.Find([](const Json& j) {
    return j["event"] == sim::TraceEvent::GATE_COOLDOWN_START && j["gate"] == "Gate_AddClones";
  }),
            0);
  EXPECT_EQ(joined[1]["paid"], true);
  EXPECT_EQ(joined[1]["clones"], 4);

  // With four clones the pistol's 10 deals 10 × (4 + 1); the dummy dies on the second shot.
  auto hits = run.Events(sim::TraceEvent::HIT);
  int playerHits = 0;
  for (const auto& h : hits)
    if (h["dealer"] == content::ObjectNames::PLAYER_CHARACTER) {
      ++playerHits;
      EXPECT_DOUBLE_EQ(h["damage"].get<double>(), 50.0);
    }
  EXPECT_GE(playerHits, 2);
  EXPECT_GE(run.Find([](const Json& j) {
    return j["event"] == sim::TraceEvent::KILL && j["killer"] == content::ObjectNames::PLAYER_CHARACTER;
  }),
            0);
}

}  // namespace
