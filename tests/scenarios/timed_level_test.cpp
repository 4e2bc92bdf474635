// Five minutes of the timed level: the player fetches a pistol and fights the bots by aiming and
// holding attack; the countdown ends the level with the big board.
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;

TEST(TimedLevel, FiveMinutesOfPlayEndWithTheBigBoardAndThePlayersKillsOnIt) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "PickUp_Pistol_Free_5", "distance": 0.3})",
      R"({"t": 4.0, "do": "aim"})",
      R"({"t": 4.1, "do": "press", "control": "Attack"})",
  });
  ASSERT_TRUE(run.Sim("--scene 3 --seconds 302"));

  auto ends = run.Events("timer_end");
  ASSERT_EQ(ends.size(), 1u) << "the timer ends once";
  EXPECT_NEAR(ends[0]["t"].get<double>(), 300.0, 0.05);
  int board = run.Find([](const Json& j) { return j["event"] == "leaderboard" && j["reason"] == "end"; });
  ASSERT_GE(board, 0) << "the big board opens at the end";

  // The player's kills pay the timed level's kill money and score its row.
  int playerKills = 0;
  for (const auto& k : run.Events("kill")) playerKills += k["killer"] == "You" ? 1 : 0;
  ASSERT_GE(playerKills, 1);
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == "pop_up" && j["kind"] == "money" && j["number"] == 1000; }),
            0);
  const Json& rows = run.lines[static_cast<size_t>(board)]["rows"];
  int places = 0;
  for (const auto& row : rows) {
    ++places;
    if (!row["player"].get<bool>()) continue;
    EXPECT_EQ(row["kills"], playerKills);
    EXPECT_EQ(row["money"], playerKills * 1000);
  }
  EXPECT_GE(places, 2) << "a row for every fighter";
}

}  // namespace
