// The arena's bomb: after a stay on it the player is offered its rewarded advertisement. Closed
// early it does nothing and waits for the next visit; watched, it kills every living enemy of the
// arena at once, each a kill by the player that pays and shows in the kill feed.
#include <set>
#include <string>

#include "app/sim/trace_events.h"
#include "content/object_names.h"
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

  const auto shows = run.FindAll(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowRewardedAd"}, {"placement", "Bomb"}}));
  ASSERT_EQ(shows.size(), 2u);
  // Each offer follows a full stay on the bomb.
  for (int show : shows) {
    const auto stays = run.FindAll(Line(sim::TraceEvent::ZONE_STAY_START, {{"zone", "Bomb"}}), 0, show);
    ASSERT_FALSE(stays.empty());
    EXPECT_TRUE(Line(sim::TraceEvent::ZONE_REWARD, {{"zone", "Bomb"}, {"at_entry", false}})(run.At(show - 1)))
        << run.At(show - 1);
    EXPECT_NEAR(run.At(show)["t"].get<double>() - run.At(stays.back())["t"].get<double>(), 5.0, 0.05);
  }
  EXPECT_EQ(run.FindAll(Line(sim::TraceEvent::ZONE_STAY_START, {{"zone", "Bomb"}}), shows[0], shows[1]).size(), 1u)
      << "a bomb whose advertisement was closed is entered again";

  // Closed early: no reward, the bomb stays, nobody dies.
  const int closed = run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdHidden"}}), shows[0]);
  ASSERT_GE(closed, 0);
  ASSERT_LT(closed, shows[1]);
  EXPECT_TRUE(
      run.FindAll(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdReceivedReward"}}), shows[0], shows[1])
          .empty());
  EXPECT_GT(run.Find(Line(sim::TraceEvent::PICK_UP_TAKEN, {{"name", "Bomb"}})), shows[1]);
  EXPECT_TRUE(run.FindAll(Line(sim::TraceEvent::KILL), 0, shows[1]).empty());

  // Watched: the reward goes off, and every enemy alive at that moment dies by the player's hand.
  const int reward =
      run.Find(Line(sim::TraceEvent::ANALYTICS,
                    {{"name", "rv_completed"}, {"params", {{"days_since_reg", 0}, {"placement", "Bomb"}}}}),
               shows[1]);
  const int blast = run.Find(Line(sim::TraceEvent::PICK_UP_TAKEN, {{"name", "Bomb"}, {"kind", "bomb"}}), shows[1]);
  ASSERT_GE(reward, 0);
  ASSERT_GT(blast, reward);
  std::set<std::string> alive;
  for (int i = 0; i < blast; ++i) {
    const Json& l = run.At(i);
    if (l["event"] == sim::TraceEvent::ENEMY_SPAWNED) alive.insert(l["enemy"]);
    if (l["event"] == sim::TraceEvent::ENEMY_DIED) alive.erase(l["enemy"]);
    // The arena's bot is an opponent too.
    if (l["event"] == sim::TraceEvent::BOT_READY || l["event"] == sim::TraceEvent::BOT_RESPAWNED)
      alive.insert(l["who"]);
    if (l["event"] == sim::TraceEvent::BOT_DIED) alive.erase(l["who"]);
  }
  EXPECT_EQ(alive.size(), 4u) << "one enemy of each spawner and the bot";
  const Json frame = run.At(blast)["frame"];
  std::set<std::string> killed;
  for (int i : run.FindAll(
           Line(sim::TraceEvent::KILL, {{"killer", content::ObjectNames::PLAYER_CHARACTER}, {"by_player", true}}),
           blast)) {
    if (run.At(i)["frame"] != frame) continue;
    killed.insert(run.At(i)["victim"]);
    EXPECT_GE(run.Find(Line(sim::TraceEvent::KILL_FEED,
                            {{"killer", content::ObjectNames::PLAYER_CHARACTER}, {"victim", run.At(i)["victim"]}}),
                       blast),
              0);
  }
  EXPECT_EQ(killed, alive);
  // Each kill pays the arena's kill money, stored at once.
  EXPECT_GE(run.Find(Line(sim::TraceEvent::STORE,
                          {{"key", "Current_Money"}, {"value", 500 * static_cast<int>(alive.size())}}),
                     blast),
            0);
  // The spawners raise their next enemies; the bot comes back by its own respawn.
  EXPECT_EQ(run.FindAll(Line(sim::TraceEvent::ENEMY_SPAWNED), blast).size(), alive.size() - 1);
}

}  // namespace
