// Five minutes of the timed level, started from the main menu: the player fetches a pistol and
// fights the bots by aiming and holding attack; the countdown ends the level with the big board,
// whose "x2 money" button doubles the player's money after a rewarded advertisement.
#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

// The player's row of a leaderboard line.
Json PlayerRow(const Json& line) {
  for (const auto& row : line["rows"])
    if (row["player"].get<bool>()) return row;
  return Json();
}

TEST(TimedLevel, FiveMinutesOfPlayEndWithTheBigBoardThePlayersKillsOnItAndTheirMoneyDoubled) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "TimerButton"})",
      R"({"t": 1.0, "do": "goto", "object": "PickUp_Pistol_Free_5", "distance": 0.3})",
      R"({"t": 4.5, "do": "aim"})",
      R"({"t": 4.6, "do": "press", "control": "Attack"})",
      // No interstitial can fill, so no death freezes game time and the device clock keeps pace with it.
      R"({"t": 301.5, "do": "tap", "control": "X2MoneyButton"})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads int-fill=0,viewer=watch --seconds 302"));
  const int load = run.Find(Line(sim::TraceEvent::SCENE_LOAD, {{"index", 3}}));
  ASSERT_GE(load, 0);

  const auto ends = run.FindAll(Line(sim::TraceEvent::TIMER_END));
  ASSERT_EQ(ends.size(), 1u) << "the timer ends once";
  EXPECT_NEAR(run.At(ends[0])["t"].get<double>() - run.At(load)["t"].get<double>(), 300.0, 0.05);
  EXPECT_EQ(run.At(ends[0])["level_time"], 300.0);
  const int board = run.Find(Line(sim::TraceEvent::LEADERBOARD, {{"reason", "end"}}));
  ASSERT_GE(board, 0) << "the big board opens at the end";

  // The player's kills pay the timed level's kill money and score its row.
  const auto kills = run.FindAll(Line(sim::TraceEvent::KILL, {{"killer", content::ObjectNames::PLAYER_CHARACTER}}));
  const int playerKills = static_cast<int>(kills.size());
  ASSERT_GE(playerKills, 1);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::POP_UP, {{"kind", "money"}, {"number", 1000}})), 0);

  // The first kill: a kill-feed row in the player's colour, and the board sorts with the player's
  // row on top (no bot scores before 30 s).
  const Json& firstKill = run.At(kills[0]);
  ASSERT_LT(firstKill["t"].get<double>(), 30.0);
  const int feed = run.Find(Line(sim::TraceEvent::KILL_FEED, {{"killer", content::ObjectNames::PLAYER_CHARACTER},
                                                              {"killer_color", "#FFD600FF"},
                                                              {"victim", firstKill["victim"]}}));
  ASSERT_GE(feed, 0);
  EXPECT_EQ(run.At(feed)["frame"], firstKill["frame"]);
  const int sorted = run.Find(Line(sim::TraceEvent::LEADERBOARD, {{"reason", "sorted"}}));
  ASSERT_GT(sorted, kills[0]);
  EXPECT_LE(run.At(sorted)["frame"].get<int>(), firstKill["frame"].get<int>() + 1);
  EXPECT_EQ(run.At(sorted)["rows"][0], (Json{{"name", content::ObjectNames::PLAYER_CHARACTER},
                                             {"place", 1},
                                             {"kills", 1},
                                             {"money", 1000},
                                             {"player", true}}));

  const Json& rows = run.At(board)["rows"];
  EXPECT_GE(rows.size(), 6u) << "a row for the player and every bot";
  const Json endRow = PlayerRow(run.At(board));
  EXPECT_EQ(endRow["kills"], playerKills);
  EXPECT_EQ(endRow["money"], playerKills * 1000);

  // "x2 money": the advertisement, its reward, the doubled row and stored total.
  const int show =
      run.Find(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowRewardedAd"}, {"placement", "x2 money"}}), board);
  ASSERT_GE(show, 0);
  const int completed =
      run.Find(Line(sim::TraceEvent::ANALYTICS,
                    {{"name", "rv_completed"}, {"params", {{"days_since_reg", 0}, {"placement", "x2 money"}}}}),
               show);
  ASSERT_GT(completed, show);
  const int doubled = run.Find(Line(sim::TraceEvent::LEADERBOARD, {{"reason", "x2_money"}}), completed);
  ASSERT_GT(doubled, completed);
  const Json x2Row = PlayerRow(run.At(doubled));
  EXPECT_EQ(x2Row["kills"], endRow["kills"]);
  EXPECT_EQ(x2Row["money"], 2 * endRow["money"].get<int>());
  // A fresh store held only this run's money, so the stored total doubles too.
  EXPECT_GE(
      run.Find(Line(sim::TraceEvent::STORE, {{"key", "Current_Money"}, {"value", 2 * playerKills * 1000}}), completed),
      0);
}

}  // namespace
