// The player dies and comes back: in the arena an enemy's eye laser kills it twice, with the fail
// text shown from each death to its respawn and an interstitial after the second respawn only; in
// the deathmatch a bot hunts it down.
#include <cmath>

#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

TEST(PlayerDeath, TheLaserKillsTwiceTheFailTextShowsUntilEachRespawnAndTheSecondBringsAnInterstitial) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 1.0, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
      R"({"t": 7.0, "do": "goto", "object": "EnemySpawnerNorth", "distance": 2})",
      R"({"t": 22.6, "do": "goto", "object": "EnemySpawnerNorth", "distance": 2})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads viewer=watch --seconds 42 --trace-ui"));
  const int load = run.Find(Line(sim::TraceEvent::SCENE_LOAD, {{"index", 1}}));
  ASSERT_GE(load, 0);
  const double levelStart = run.At(load)["t"];

  // Two shots of 55 each kill the player of 100.
  const auto shots = run.FindAll(
      Line(sim::TraceEvent::ENEMY_SHOT, {{"target", content::ObjectNames::PLAYER_CHARACTER}, {"damage", 55}}));
  ASSERT_GE(shots.size(), 4u);
  EXPECT_EQ(run.At(shots[0])["target_health"], 100.0);
  EXPECT_EQ(run.At(shots[1])["target_health"], 45.0);
  const auto kills = run.FindAll(
      Line(sim::TraceEvent::KILL, {{"victim", content::ObjectNames::PLAYER_CHARACTER}, {"by_player", false}}));
  ASSERT_EQ(kills.size(), 2u);
  EXPECT_EQ(run.At(kills[0])["killer"], "North Eye 1");
  EXPECT_GE(run.Find(Line(sim::TraceEvent::KILL_FEED,
                          {{"killer", "North Eye 1"}, {"victim", content::ObjectNames::PLAYER_CHARACTER}})),
            0);
  EXPECT_EQ(run.Find(Line(sim::TraceEvent::POP_UP, {{"kind", "money"}})), -1) << "an enemy's kill pays nothing";

  const auto deaths = run.FindAll(Line(sim::TraceEvent::PLAYER_DIED));
  const auto respawns = run.FindAll(Line(sim::TraceEvent::PLAYER_RESPAWNED));
  ASSERT_EQ(deaths.size(), 2u);
  ASSERT_EQ(respawns.size(), 2u);
  // On the way to the enemy the player went through the add-clones gate; the clones die with it.
  ASSERT_GE(run.Find(Line(sim::TraceEvent::GROUP_COUNT, {{"clones", 2}})), 0);
  const int emptied = run.Find(Line(sim::TraceEvent::GROUP_COUNT, {{"clones", 0}}), deaths[0]);
  ASSERT_GE(emptied, 0);
  EXPECT_EQ(run.At(emptied)["frame"], run.At(deaths[0])["frame"]);
  const auto failShown = run.FindAll(Line(sim::TraceEvent::UI, {{"object", "FailText"}, {"shown", true}}));
  const auto failHidden = run.FindAll(Line(sim::TraceEvent::UI, {{"object", "FailText"}, {"shown", false}}));
  ASSERT_EQ(failShown.size(), 2u);
  ASSERT_EQ(failHidden.size(), 2u);
  const auto deadReports = run.FindAll(Line(sim::TraceEvent::ANALYTICS, {{"name", "player_dead"}}));
  ASSERT_EQ(deadReports.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const double died = run.At(deaths[i])["t"], back = run.At(respawns[i])["t"];
    // The fail text fades in at the death and is gone when the respawn begins, 1 s later, at the start.
    EXPECT_NEAR(back - died, 1.0, 0.02);
    EXPECT_EQ(run.At(respawns[i])["position"], (Json{0.0, 0.0, -20.0}));
    EXPECT_GT(failShown[i], deaths[i]);
    EXPECT_NEAR(run.At(failShown[i])["t"].get<double>(), died, 0.05);
    EXPECT_FALSE(run.At(failShown[i])["text"].get<std::string>().empty());
    EXPECT_EQ(run.At(failHidden[i])["frame"], run.At(respawns[i])["frame"]);
    // Each respawn reports the death with the whole seconds of level clock.
    EXPECT_GT(deadReports[i], respawns[i]);
    EXPECT_EQ(
        run.At(deadReports[i])["params"],
        (Json{{"level", 1}, {"time_spent", static_cast<int>(std::floor(back - levelStart))}, {"days_since_reg", 0}}));
  }

  // Only the second respawn shows an interstitial, asked for before the death is reported.
  const auto interstitials = run.FindAll(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowInterstitial"}}));
  ASSERT_EQ(interstitials.size(), 1u);
  EXPECT_EQ(run.At(interstitials[0])["placement"], "on dead");
  EXPECT_GT(interstitials[0], respawns[1]);
  EXPECT_LT(interstitials[0], deadReports[1]);
  const int started = run.Find(Line(sim::TraceEvent::ANALYTICS, {{"name", "int_started"}}), interstitials[0]);
  const int completed = run.Find(Line(sim::TraceEvent::ANALYTICS, {{"name", "int_completed"}}), interstitials[0]);
  ASSERT_GE(started, 0);
  ASSERT_GT(completed, started);
  EXPECT_EQ(run.At(started)["params"], (Json{{"days_since_reg", 0}})) << "no placement for a death's interstitial";
  // Game time stands still while it is on screen.
  EXPECT_EQ(run.At(started)["t"], run.At(completed)["t"]);
  EXPECT_GT(run.At(completed)["frame"].get<int>() - run.At(started)["frame"].get<int>(), 250);
}

TEST(PlayerDeath, ADeathmatchBotHuntsThePlayerDownAndThePlayerComesBack) {
  scenario::Run run;
  ASSERT_TRUE(run.Sim("--scene 2 --seconds 40 --seed 1"));
  const int kill = run.Find(Line(sim::TraceEvent::KILL, {{"victim", content::ObjectNames::PLAYER_CHARACTER}}));
  ASSERT_GE(kill, 0);
  const std::string bot = run.At(kill)["killer"];
  EXPECT_NE(bot, content::ObjectNames::PLAYER_CHARACTER);
  // The bot chose the player, stopped to shoot, and its hits took the player's health down to 0.
  const int target =
      run.Find(Line(sim::TraceEvent::BOT_TARGET, {{"who", bot}, {"target", content::ObjectNames::PLAYER_CHARACTER}}));
  const int attack = run.Find(
      Line(sim::TraceEvent::BOT_ATTACK, {{"who", bot}, {"target", content::ObjectNames::PLAYER_CHARACTER}}), target);
  ASSERT_GE(target, 0);
  ASSERT_GT(attack, target);
  EXPECT_LT(attack, kill);
  const int lastHit = run.Find(Line(
      sim::TraceEvent::HIT, {{"dealer", bot}, {"victim", content::ObjectNames::PLAYER_CHARACTER}, {"killed", true}}));
  ASSERT_GE(lastHit, 0);
  EXPECT_LE(run.At(lastHit)["health"].get<double>(), 0.0);
  EXPECT_GE(run.Find(Line(
                sim::TraceEvent::KILL_FEED,
                {{"killer", bot}, {"victim", content::ObjectNames::PLAYER_CHARACTER}, {"victim_color", "#FFD600FF"}})),
            0);
  const int died = run.Find(Line(sim::TraceEvent::PLAYER_DIED));
  const int back = run.Find(Line(sim::TraceEvent::PLAYER_RESPAWNED), died);
  ASSERT_GE(died, 0);
  ASSERT_GT(back, died);
  EXPECT_NEAR(run.At(back)["t"].get<double>() - run.At(died)["t"].get<double>(), 1.0, 0.02);
  EXPECT_EQ(run.At(back)["position"], (Json{0.0, 0.0, -30.0}));
}

}  // namespace
