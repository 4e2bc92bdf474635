// The arena's gates as a person meets them, with the simulated viewer deciding what each
// advertisement earns: a gate is free the first time; after that its reward comes only when the
// rewarded advertisement is watched to the end, never when it is closed early.
#include <algorithm>

#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

TEST(ArenaGatesAds, ADroneComesFreeThenNotForAClosedAdvertisementThenForAWatchedOne) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 2, "do": "goto", "object": "Gate_Drones", "distance": 0.3})",
      R"({"t": 9, "do": "stick", "x": 0, "y": -1})",
      R"({"t": 10, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 10.1, "do": "ad", "viewer": "close"})",
      R"({"t": 10.2, "do": "goto", "object": "Gate_Drones", "distance": 0.3})",
      // The closed advertisement took 2.5 s of the device's clock; the gate has cooled down by now.
      R"({"t": 17, "do": "stick", "x": 0, "y": -1})",
      R"({"t": 18, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 18.2, "do": "goto", "object": "Gate_Drones", "distance": 0.3})",
      R"({"t": 25, "do": "stick", "x": 0, "y": -1})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads viewer=watch --seconds 26"));

  // The first pass: a drone at once, with no advertisement.
  const int freeDrone = run.Find(Line(sim::TraceEvent::DRONE_JOINED));
  ASSERT_GE(freeDrone, 0);
  EXPECT_EQ(run.At(freeDrone)["paid"], false);
  EXPECT_EQ(run.At(freeDrone)["drones"], 1);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::GATE_GRANT, {{"gate", "Gate_Drones"}, {"first", true}})), 0);

  const auto shows = run.FindAll(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowRewardedAd"}}));
  ASSERT_EQ(shows.size(), 2u) << "one advertisement per paid pass";
  EXPECT_LT(freeDrone, shows[0]);
  for (int show : shows) {
    EXPECT_EQ(run.At(show)["placement"], "drone");
    // The gate cools down before the advertisement is asked for.
    const auto cooling =
        run.FindAll(Line(sim::TraceEvent::GATE_COOLDOWN_START, {{"gate", "Gate_Drones"}}), show - 3, show);
    EXPECT_EQ(cooling.size(), 1u);
  }

  // Closed early: shown, started, hidden, but no reward and no drone.
  const int closedShown = run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdDisplayed"}}), shows[0]);
  const int closedHidden = run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdHidden"}}), shows[0]);
  ASSERT_GE(closedShown, 0);
  ASSERT_GT(closedHidden, closedShown);
  ASSERT_LT(closedHidden, shows[1]);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::ANALYTICS,
                          {{"name", "rv_started"}, {"params", {{"days_since_reg", 0}, {"placement", "drone"}}}}),
                     closedShown),
            0);
  EXPECT_TRUE(
      run.FindAll(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdReceivedReward"}}), shows[0], shows[1])
          .empty());
  EXPECT_TRUE(run.FindAll(Line(sim::TraceEvent::ANALYTICS, {{"name", "rv_completed"}}), shows[0], shows[1]).empty());
  EXPECT_TRUE(run.FindAll(Line(sim::TraceEvent::DRONE_JOINED), shows[0], shows[1]).empty());
  EXPECT_TRUE(run.FindAll(Line(sim::TraceEvent::GROUP_COUNT, {{"drones", 2}}), shows[0], shows[1]).empty());
  // The advertisement froze game time; closing early takes half its 5 s.
  EXPECT_EQ(run.At(closedShown)["t"], run.At(closedHidden)["t"]);
  EXPECT_NEAR(run.At(closedHidden)["frame"].get<int>() - run.At(closedShown)["frame"].get<int>(), 150, 3);

  // The cooldown runs on the level clock, which the advertisement stopped: it ends at its `until`.
  const int load = run.Find(Line(sim::TraceEvent::SCENE_LOAD, {{"index", 1}}));
  const int coolingStart = run.Find(Line(sim::TraceEvent::GATE_COOLDOWN_START, {{"gate", "Gate_Drones"}}));
  const int coolingEnd = run.Find(Line(sim::TraceEvent::GATE_COOLDOWN_END, {{"gate", "Gate_Drones"}}), coolingStart);
  ASSERT_GE(load, 0);
  ASSERT_GT(coolingEnd, closedHidden);
  EXPECT_NEAR(run.At(coolingEnd)["t"].get<double>() - run.At(load)["t"].get<double>(),
              run.At(coolingStart)["until"].get<double>(), 0.02);

  // The reserved drone that never came goes back to the pool before the next one is reserved.
  const int returned = run.Find(Line(sim::TraceEvent::DRONE_RETURNED), closedHidden);
  ASSERT_GE(returned, 0);
  EXPECT_LT(returned, shows[1]);

  // Watched to the end: the reward, its analytics, then the drone, then the close.
  const int watchedShown = run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdDisplayed"}}), shows[1]);
  const int reward = run.Find(
      Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdReceivedReward"}, {"placement", "drone"}}), shows[1]);
  const int completed =
      run.Find(Line(sim::TraceEvent::ANALYTICS,
                    {{"name", "rv_completed"}, {"params", {{"days_since_reg", 0}, {"placement", "drone"}}}}),
               shows[1]);
  const int paidDrone = run.Find(Line(sim::TraceEvent::DRONE_JOINED, {{"paid", true}, {"drones", 2}}), shows[1]);
  const int watchedHidden = run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdHidden"}}), shows[1]);
  ASSERT_GT(watchedShown, shows[1]);
  EXPECT_GT(reward, watchedShown);
  EXPECT_GT(completed, reward);
  EXPECT_GT(paidDrone, completed);
  EXPECT_GT(watchedHidden, paidDrone);
  EXPECT_NEAR(run.At(watchedHidden)["frame"].get<int>() - run.At(watchedShown)["frame"].get<int>(), 300, 3);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::GROUP_COUNT, {{"drones", 2}}), paidDrone), 0);

  // Each display reports its revenue to the attribution service under the reward's placement.
  EXPECT_EQ(run.FindAll(Line(sim::TraceEvent::ATTRIBUTION_CALL,
                             {{"name", "LogAdRevenue"}, {"placement", "drone"}, {"currency", "USD"}}))
                .size(),
            2u);
}

TEST(ArenaGatesAds, WithNoRewardedAdvertisementAnInterstitialStandsInAndItsCloseGrantsTheClones) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 2, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
      R"({"t": 9.5, "do": "stick", "x": 0, "y": -1})",
      R"({"t": 10.5, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 11, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads rv-fill=0,viewer=close --seconds 14"));

  EXPECT_GE(run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "RewardedAdLoadFailed"}})), 0);
  EXPECT_EQ(run.Find(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowRewardedAd"}})), -1);
  const int reserved = run.Find(Line(sim::TraceEvent::CLONES_RESERVED, {{"placement", "add Clones"}, {"count", 2}}));
  const int show = run.Find(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowInterstitial"}, {"placement", "on dead"}}));
  ASSERT_GE(reserved, 0);
  ASSERT_GT(show, reserved);
  const Json params = {{"days_since_reg", 0}, {"placement", "add Clones"}};
  const int started =
      run.Find(Line(sim::TraceEvent::ANALYTICS, {{"name", "fake_int_started"}, {"params", params}}), show);
  const int hidden = run.Find(Line(sim::TraceEvent::ADS_CALLBACK, {{"name", "InterstitialHidden"}}), show);
  const int completed =
      run.Find(Line(sim::TraceEvent::ANALYTICS, {{"name", "fake_int_completed"}, {"params", params}}), show);
  const int joined = run.Find(
      Line(sim::TraceEvent::CLONES_JOINED, {{"placement", "add Clones"}, {"paid", true}, {"clones", 4}}), show);
  ASSERT_GT(started, show);
  EXPECT_GT(hidden, started);
  EXPECT_GT(completed, hidden);
  // Closed early or not, a stand-in interstitial grants the reward when it closes.
  EXPECT_GT(joined, completed);
  EXPECT_EQ(run.Find(Line(sim::TraceEvent::ANALYTICS, {{"name", "int_started"}})), -1) << "reported as a stand-in";
}

TEST(ArenaGatesAds, TheInvisibilityGateShieldsFromTheLaserAndTheSpeedGateDoublesTheSpeed) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "Gate_Invisibility", "distance": 0.3})",
      R"({"t": 7.0, "do": "goto", "object": "Gate_SpeedUp", "distance": 0.3})",
      R"({"t": 13.0, "do": "goto", "object": "EnemySpawnerNorth", "distance": 2})",
  });
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 26 --trace-pose 0.25"));

  const int invisible = run.Find(
      Line(sim::TraceEvent::GATE_GRANT, {{"gate", "Gate_Invisibility"}, {"kind", "invisibility"}, {"first", true}}));
  const int speedUp =
      run.Find(Line(sim::TraceEvent::GATE_GRANT, {{"gate", "Gate_SpeedUp"}, {"kind", "speed_up"}, {"first", true}}));
  ASSERT_GE(invisible, 0);
  ASSERT_GT(speedUp, invisible);

  // Walking at full stick: 5 units a second before the speed gate, twice that after it.
  double before = 0, after = 0;
  for (int i : run.FindAll(Line(sim::TraceEvent::PLAYER_POSE))) {
    const double speed = run.At(i)["speed"];
    (i < speedUp ? before : after) = std::max(i < speedUp ? before : after, speed);
  }
  EXPECT_NEAR(before, 5.0, 0.05);
  EXPECT_NEAR(after, 10.0, 0.1);

  // The enemy's laser still fires at the invisible player, but its health stays whole.
  const auto shots =
      run.FindAll(Line(sim::TraceEvent::ENEMY_SHOT, {{"target", content::ObjectNames::PLAYER_CHARACTER}}), invisible);
  ASSERT_GE(shots.size(), 1u);
  for (int shot : shots) EXPECT_EQ(run.At(shot)["target_health"], 100.0);
  EXPECT_EQ(run.Find(Line(sim::TraceEvent::HIT, {{"victim", content::ObjectNames::PLAYER_CHARACTER}})), -1);
  EXPECT_EQ(run.Find(Line(sim::TraceEvent::PLAYER_DIED)), -1);
}

}  // namespace
