// The player walks into the arena's costume zones: the free one dresses it at entry, the others
// after a stay; the giant costume makes it a giant three times as large, which takes its weapon
// and its clones, until a normal costume or a respawn ends giant mode.
#include <string>

#include "app/sim/trace_events.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

// The player's own capsule in a physics dump.
Json PlayerCapsule(const Json& dump) {
  for (const auto& c : dump["physics"]["colliders"])
    if (c["object"] == "Player" && c["shape"] == "capsule") return c;
  return Json();
}

// Index of the line in the same frame as `index` that matches, or -1.
int InFrameOf(const scenario::Run& run, int index, const std::function<bool(const Json&)>& match) {
  const Json frame = run.At(index)["frame"];
  for (int i : run.FindAll(match))
    if (run.At(i)["frame"] == frame) return i;
  return -1;
}

TEST(ArenaCostume, FreeZoneDressesAtEntryGiantZoneAfterAStayAndANormalCostumeOrARespawnEndsGiantMode) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "CostumeZone_Ninja", "distance": 0.5})",
      R"({"t": 3.5, "do": "goto", "object": "Gate_AddClones", "distance": 0.3})",
      R"({"t": 11.0, "do": "goto", "object": "PickUp_Pistol_Start", "distance": 0.2})",
      R"({"t": 16.0, "do": "goto", "object": "CostumeZone_Giant", "distance": 0.5})",
      R"({"t": 28.0, "do": "goto", "object": "CostumeZone_Knight", "distance": 0.5})",
  });
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 38 --dump-physics " + run.Path("normal.json").string()));

  // The free zone: dressed at entry, in the same frame.
  const int ninja = run.Find(Line(sim::TraceEvent::ZONE_REWARD, {{"zone", "CostumeZone_Ninja"}, {"at_entry", true}}));
  ASSERT_GE(ninja, 0);
  EXPECT_GE(InFrameOf(run, ninja,
                      Line(sim::TraceEvent::COSTUME_CHANGED,
                           {{"who", "player"}, {"costume", "Costume_Ninja"}, {"giant", false}})),
            0);

  // The giant zone: a 5 s stay, then the giant costume; the weapon and the clones go at once.
  ASSERT_GE(run.Find(Line(sim::TraceEvent::GROUP_COUNT, {{"clones", 2}})), 0);
  ASSERT_GE(run.Find(Line(sim::TraceEvent::PLAYER_MODE, {{"attack", true}})), 0);
  const int stay = run.Find(Line(sim::TraceEvent::ZONE_STAY_START, {{"zone", "CostumeZone_Giant"}, {"waiting", 5.0}}));
  const int stayEnd = run.Find(Line(sim::TraceEvent::ZONE_STAY_PROGRESS_END, {{"zone", "CostumeZone_Giant"}}));
  ASSERT_GE(stay, 0);
  ASSERT_GT(stayEnd, stay);
  EXPECT_NEAR(run.At(stayEnd)["t"].get<double>() - run.At(stay)["t"].get<double>(), 5.0, 0.02);
  const int giant =
      InFrameOf(run, stayEnd, Line(sim::TraceEvent::COSTUME_CHANGED, {{"costume", "Costume_Giant"}, {"giant", true}}));
  ASSERT_GE(giant, 0);
  EXPECT_GE(InFrameOf(run, stayEnd, Line(sim::TraceEvent::PLAYER_MODE, {{"giant", true}})), 0);
  EXPECT_GE(InFrameOf(run, stayEnd, Line(sim::TraceEvent::PLAYER_MODE, {{"attack", false}})), 0)
      << "a giant fights bare-handed";
  EXPECT_GE(InFrameOf(run, stayEnd, Line(sim::TraceEvent::GROUP_COUNT, {{"clones", 0}})), 0) << "a giant has no clones";

  // The paid normal zone ends giant mode after its stay.
  const int knight =
      run.Find(Line(sim::TraceEvent::COSTUME_CHANGED, {{"costume", "Costume_Knight"}, {"giant", false}}), giant);
  ASSERT_GE(knight, 0);
  EXPECT_GE(InFrameOf(run, knight, Line(sim::TraceEvent::PLAYER_MODE, {{"giant", false}})), 0);
  EXPECT_EQ(run.FindAll(Line(sim::TraceEvent::PLAYER_MODE, {{"giant", true}})).size(), 1u);

  // Dying as a giant: the respawn ends giant mode 0.2 s after it begins; the costume stays on.
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "CostumeZone_Giant", "distance": 0.5})",
      R"({"t": 12.0, "do": "goto", "object": "EnemySpawnerEast", "distance": 2})",
  });
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 22"));
  const int becameGiant = run.Find(Line(sim::TraceEvent::PLAYER_MODE, {{"giant", true}}));
  const int died = run.Find(Line(sim::TraceEvent::PLAYER_DIED), becameGiant);
  const int respawned = run.Find(Line(sim::TraceEvent::PLAYER_RESPAWNED), died);
  ASSERT_GE(becameGiant, 0);
  ASSERT_GT(died, becameGiant);
  ASSERT_GT(respawned, died);
  const int ended = run.Find(Line(sim::TraceEvent::PLAYER_MODE, {{"giant", false}}), respawned);
  ASSERT_GT(ended, respawned);
  EXPECT_NEAR(run.At(ended)["t"].get<double>() - run.At(respawned)["t"].get<double>(), 0.2, 0.02);
  const auto dressed = run.FindAll(Line(sim::TraceEvent::COSTUME_CHANGED), becameGiant);
  ASSERT_EQ(dressed.size(), 1u) << "the giant costume is kept after the respawn";
  EXPECT_EQ(run.At(dressed[0])["costume"], "Costume_Giant");
  EXPECT_LT(dressed[0], died);

  // The same walk stopped while the player is a giant: its capsule is three times the normal one.
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 11.5 --dump-physics " + run.Path("giant.json").string()));
  ASSERT_GE(run.Find(Line(sim::TraceEvent::PLAYER_MODE, {{"giant", true}})), 0);
  ASSERT_EQ(run.Find(Line(sim::TraceEvent::PLAYER_DIED)), -1);
  const Json normal = PlayerCapsule(run.ReadJson("normal.json"));
  const Json big = PlayerCapsule(run.ReadJson("giant.json"));
  ASSERT_FALSE(normal.is_null());
  ASSERT_FALSE(big.is_null());
  EXPECT_NEAR(big["height"].get<double>(), 3 * normal["height"].get<double>(), 1e-3);
  EXPECT_NEAR(big["radius"].get<double>(), 3 * normal["radius"].get<double>(), 1e-3);
}

TEST(ArenaCostume, ARewardCostumeIsWornOnlyAfterItsAdvertisementIsWatched) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "tap", "control": "ArenaButton"})",
      R"({"t": 0.6, "do": "ad", "viewer": "close"})",
      R"({"t": 0.6, "do": "goto", "object": "CostumeZone_Astronaut", "distance": 0.5})",
      // The stay ends at about 10.2 s; the closed advertisement holds the screen for 2.5 s more.
      R"({"t": 16.0, "do": "stick", "x": 1, "y": 0})",
      R"({"t": 16.6, "do": "stick", "x": 0, "y": 0})",
      R"({"t": 16.7, "do": "goto", "object": "CostumeZone_Astronaut", "distance": 0.5})",
  });
  ASSERT_TRUE(run.Sim("--scene 0 --consent obtained --ads viewer=watch --seconds 21"));

  const std::string placement = "costume = Costume_Astronaut";
  const auto shows =
      run.FindAll(Line(sim::TraceEvent::ADS_CALL, {{"name", "ShowRewardedAd"}, {"placement", placement}}));
  ASSERT_EQ(shows.size(), 2u) << "one offer after each full stay";
  for (int show : shows)
    EXPECT_TRUE(
        Line(sim::TraceEvent::ZONE_REWARD, {{"zone", "CostumeZone_Astronaut"}, {"at_entry", false}})(run.At(show - 1)));
  // Closed early: still in the default costume.
  EXPECT_TRUE(run.FindAll(Line(sim::TraceEvent::COSTUME_CHANGED), 0, shows[1]).empty());
  // Watched: dressed once the reward is in.
  const int completed =
      run.Find(Line(sim::TraceEvent::ANALYTICS,
                    {{"name", "rv_completed"}, {"params", {{"days_since_reg", 0}, {"placement", placement}}}}),
               shows[1]);
  ASSERT_GT(completed, shows[1]);
  const auto changes = run.FindAll(Line(sim::TraceEvent::COSTUME_CHANGED));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_GT(changes[0], completed);
  EXPECT_EQ(run.At(changes[0])["costume"], "Costume_Astronaut");
  EXPECT_EQ(run.At(changes[0])["giant"], false);
}

}  // namespace
