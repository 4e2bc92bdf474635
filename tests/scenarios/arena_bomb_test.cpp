// The arena's bomb: after a stay on it the player is offered its rewarded advertisement. Closed
// early it does nothing and waits for the next visit; watched, it kills every living enemy of the
// arena at once, each a kill by the player that pays and shows in the kill feed.
#include <set>
#include <string>

#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

TEST(ArenaBomb, AClosedAdvertisementLeavesTheBombAWatchedOneKillsEveryLivingEnemy) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 1.0, "do": "ad", "viewer": "close"})",
      R"({"t": 1.0, "do": "goto", "object": "Bomb", "distance": 0.3})",
      // The stay ends at about 9.7 s and the closed advertisement holds the screen for 2.5 s.
      R"({"t": 12.5, "do": "stick", "x": 0, "y": -1})",
      R"({"t": 13.1, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 13.3, "do": "goto", "object": "Bomb", "distance": 0.3})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads viewer=watch --seconds 17"));

  const auto shows = run.FindAll(Line("ads_call", {{"name", "ShowRewardedAd"}, {"placement", "Bomb"}}));
  ASSERT_EQ(shows.size(), 2u);
  // Each offer follows a full stay on the bomb.
  for (int show : shows) {
    const auto stays = run.FindAll(Line("zone_stay_start", {{"zone", "Bomb"}}), 0, show);
    ASSERT_FALSE(stays.empty());
    EXPECT_TRUE(Line("zone_reward", {{"zone", "Bomb"}, {"at_entry", false}})(run.At(show - 1))) << run.At(show - 1);
    EXPECT_NEAR(run.At(show)["t"].get<double>() - run.At(stays.back())["t"].get<double>(), 5.0, 0.05);
  }
  EXPECT_EQ(run.FindAll(Line("zone_stay_start", {{"zone", "Bomb"}}), shows[0], shows[1]).size(), 1u)
      << "a bomb whose advertisement was closed is entered again";

  // Closed early: no reward, the bomb stays, nobody dies.
  const int closed = run.Find(Line("ads_callback", {{"name", "RewardedAdHidden"}}), shows[0]);
  ASSERT_GE(closed, 0);
  ASSERT_LT(closed, shows[1]);
  EXPECT_TRUE(run.FindAll(Line("ads_callback", {{"name", "RewardedAdReceivedReward"}}), shows[0], shows[1]).empty());
  EXPECT_GT(run.Find(Line("pick_up_taken", {{"name", "Bomb"}})), shows[1]);
  EXPECT_TRUE(run.FindAll(Line("kill"), 0, shows[1]).empty());

  // Watched: the reward goes off, and every enemy alive at that moment dies by the player's hand.
  const int reward = run.Find(
      Line("analytics", {{"name", "rv_completed"}, {"params", {{"days_since_reg", 0}, {"placement", "Bomb"}}}}),
      shows[1]);
  const int blast = run.Find(Line("pick_up_taken", {{"name", "Bomb"}, {"kind", "bomb"}}), shows[1]);
  ASSERT_GE(reward, 0);
  ASSERT_GT(blast, reward);
  std::set<std::string> alive;
  for (int i = 0; i < blast; ++i) {
    const Json& l = run.At(i);
    if (l["event"] == "enemy_spawned") alive.insert(l["enemy"]);
    if (l["event"] == "enemy_died") alive.erase(l["enemy"]);
    // The arena's bot is an opponent too.
    if (l["event"] == "bot_ready" || l["event"] == "bot_respawned") alive.insert(l["who"]);
    if (l["event"] == "bot_died") alive.erase(l["who"]);
  }
  EXPECT_EQ(alive.size(), 4u) << "one enemy of each spawner and the bot";
  const Json frame = run.At(blast)["frame"];
  std::set<std::string> killed;
  for (int i : run.FindAll(Line("kill", {{"killer", "You"}, {"by_player", true}}), blast)) {
    if (run.At(i)["frame"] != frame) continue;
    killed.insert(run.At(i)["victim"]);
    EXPECT_GE(run.Find(Line("kill_feed", {{"killer", "You"}, {"victim", run.At(i)["victim"]}}), blast), 0);
  }
  EXPECT_EQ(killed, alive);
  // Each kill pays the arena's kill money, stored at once.
  EXPECT_GE(run.Find(Line("store", {{"key", "Current_Money"}, {"value", 500 * static_cast<int>(alive.size())}}), blast),
            0);
  // The spawners raise their next enemies; the bot comes back by its own respawn.
  EXPECT_EQ(run.FindAll(Line("enemy_spawned"), blast).size(), alive.size() - 1);
}

}  // namespace
