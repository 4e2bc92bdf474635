// The autopilot plays from the main menu through the controls a finger uses.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;

TEST(Autopilot, PlaysTheArenaFromTheMenuLikeAPerson) {
  scenario::Run run;
  ASSERT_TRUE(run.Sim("--scene 0 --consent form-accept --autopilot --level 1 --seconds 60 --seed 3"));
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == sim::TraceEvent::SCENE_LOAD && j["index"] == 1; }), 0);
  EXPECT_GE(
      run.Find([](const Json& j) { return j["event"] == sim::TraceEvent::COSTUME_CHANGED && j["who"] == "player"; }),
      0);
  EXPECT_GE(run.Find([](const Json& j) {
    return j["event"] == sim::TraceEvent::WEAPON_PICK_UP && j["who"] == content::ObjectNames::PLAYER_CHARACTER;
  }),
            0);
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == sim::TraceEvent::GATE_GRANT; }), 0);
  EXPECT_GE(run.Find([](const Json& j) {
    return j["event"] == sim::TraceEvent::KILL && j["killer"] == content::ObjectNames::PLAYER_CHARACTER;
  }),
            0);
}

TEST(Autopilot, TheSameSeedPlaysTheSameMatch) {
  std::string traces[2];
  for (auto& text : traces) {
    scenario::Run run;
    ASSERT_TRUE(run.Sim("--scene 0 --consent form-accept --autopilot --level 2 --seconds 40 --seed 9"));
    std::ostringstream all;
    for (const auto& l : run.lines) all << l.dump() << "\n";
    text = all.str();
  }
  EXPECT_EQ(traces[0], traces[1]);
}

// The scene of every `scene_load` line, in order.
std::vector<int> SceneLoads(const scenario::Run& run) {
  std::vector<int> scenes;
  for (const auto& l : run.Events(sim::TraceEvent::SCENE_LOAD)) scenes.push_back(l["index"]);
  return scenes;
}

std::vector<std::string> Taps(const scenario::Run& run) {
  std::vector<std::string> taps;
  for (const auto& l : run.Events(sim::TraceEvent::AUTOPILOT_TAP))
    if (taps.empty() || taps.back() != l["control"]) taps.push_back(l["control"]);
  return taps;
}

TEST(Autopilot, ATourGoesBackThroughTheMenuAndTheSameSeedGivesTheSameReport) {
  std::string traces[2], reports[2];
  for (int i = 0; i < 2; ++i) {
    scenario::Run run;
    const std::string report = "/tmp/kelvane-tour-report-" + std::to_string(getpid()) + ".json";
    ASSERT_TRUE(run.Sim("--scene 0 --consent form-accept --levels 1,2,3 --seconds 75 --seed 11 --report " + report));
    EXPECT_EQ(SceneLoads(run), (std::vector<int>{0, 1, 0, 2, 0, 3}));
    // The way a person goes: each level's own menu button, then the next level's button.
    EXPECT_EQ(Taps(run),
              (std::vector<std::string>{content::ObjectNames::ARENA_BUTTON, content::ObjectNames::MAIN_MENU_BUTTON,
                                        content::ObjectNames::DEATHMATCH_BUTTON, content::ObjectNames::MAIN_MENU_BUTTON,
                                        content::ObjectNames::TIMER_BUTTON}));
    // Equal shares of the run: the tour moves on at 25 s and 50 s of game time.
    const auto next = run.Events(sim::TraceEvent::TOUR_NEXT);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_NEAR(next[0]["t"].get<double>(), 25.0, 0.02);
    EXPECT_EQ(next[1]["level"], 3);
    std::ifstream in(report);
    const Json json = Json::parse(in);
    std::remove(report.c_str());
    ASSERT_EQ(json["levels"].size(), 3u);
    int kills = 0;
    for (const auto& v : json["levels"]) kills += v["kills"].get<int>();
    int playerKills = 0;
    for (const auto& f : json["fighters"])
      if (f["name"] == content::ObjectNames::PLAYER_CHARACTER) playerKills = f["kills"];
    EXPECT_EQ(kills, playerKills) << "the levels split the run's totals";
    std::ostringstream all;
    for (const auto& l : run.lines) all << l.dump() << "\n";
    traces[i] = all.str();
    reports[i] = json.dump();
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_EQ(traces[0], traces[1]);
}

TEST(Autopilot, AfterTheTimedLevelsEndItLeavesByTheBigBoard) {
  scenario::Run run;
  ASSERT_TRUE(run.Sim("--scene 0 --consent form-accept --levels 3,1 --level-seconds 305 --seconds 310 --seed 2"));
  EXPECT_EQ(SceneLoads(run), (std::vector<int>{0, 3, 0, 1}));
  EXPECT_EQ(Taps(run),
            (std::vector<std::string>{content::ObjectNames::TIMER_BUTTON, content::ObjectNames::BIG_BOARD_MENU_BUTTON,
                                      content::ObjectNames::ARENA_BUTTON}));
  const int end = run.Find([](const Json& j) { return j["event"] == sim::TraceEvent::TIMER_END; });
  const int board = run.Find([](const Json& j) {
    return j["event"] == sim::TraceEvent::AUTOPILOT_TAP && j["control"] == content::ObjectNames::BIG_BOARD_MENU_BUTTON;
  });
  ASSERT_GE(end, 0);
  EXPECT_GT(board, end);
}

TEST(Autopilot, AScriptSendsItToTheMenuAndIntoAnotherLevel) {
  scenario::Run run;
  run.Script({R"({"t": 12, "do": "autopilot", "level": "menu"})", R"({"t": 16, "do": "autopilot", "level": 2})"});
  ASSERT_TRUE(run.Sim("--scene 0 --consent form-accept --autopilot --level 1 --seconds 22 --seed 4"));
  EXPECT_EQ(SceneLoads(run), (std::vector<int>{0, 1, 0, 2}));
  EXPECT_EQ(Taps(run),
            (std::vector<std::string>{content::ObjectNames::ARENA_BUTTON, content::ObjectNames::MAIN_MENU_BUTTON,
                                      content::ObjectNames::DEATHMATCH_BUTTON}));
  // Told to go to the menu it waits there: nothing tapped until it is told to play again.
  for (const auto& tap : run.Events(sim::TraceEvent::AUTOPILOT_TAP)) {
    SCOPED_TRACE(tap.dump());
    const double t = tap["t"];
    EXPECT_FALSE(t > 12.1 && t < 16.0);
  }
}

// The script wins while it holds a control: the autopilot's walk, view finger and attack button
// pause while the script holds them and go on after it lets go.
TEST(Autopilot, TheScriptWinsWhileItHoldsAControl) {
  scenario::Run run;
  run.Script({R"({"t": 0.5, "do": "stick", "x": 1, "y": 0})", R"({"t": 2.0, "do": "stick", "x": 0, "y": 0})",
              R"({"t": 8.0, "do": "drag", "dx": 300, "dy": 0, "seconds": 1})",
              R"({"t": 10.0, "do": "press", "control": "Attack"})",
              R"({"t": 12.0, "do": "release", "control": "Attack"})"});
  ASSERT_TRUE(run.Sim("--scene 1 --autopilot --seconds 13 --trace-pose 0.5"));
  struct Held {
    const char* control;
    double from, to;
  };
  const Held held[] = {
      {content::ObjectNames::JOYSTICK, 0.5, 2.0}, {"View", 8.0, 9.0}, {content::ObjectNames::ATTACK, 10.0, 12.0}};
  for (const auto& h : held) {
    SCOPED_TRACE(h.control);
    const auto yield = run.Events(sim::TraceEvent::AUTOPILOT_YIELD);
    const auto resume = run.Events(sim::TraceEvent::AUTOPILOT_RESUME);
    auto at = [&](const std::vector<Json>& lines) {
      for (const auto& l : lines)
        if (l["control"] == h.control) return l["t"].get<double>();
      return -1.0;
    };
    EXPECT_NEAR(at(yield), h.from, 0.02);
    EXPECT_NEAR(at(resume), h.to, 0.02);
  }
  // The walk to the costume zone (to the player's left) paused, not cancelled: the script's stick
  // took the player right, and the autopilot then finished the walk.
  EXPECT_TRUE(run.Events(sim::TraceEvent::GOTO_ABANDONED).empty());
  double xAtYield = 0, xAtResume = 0;
  for (const auto& p : run.Events(sim::TraceEvent::PLAYER_POSE)) {
    const double t = p["t"];
    if (t < 0.55) xAtYield = p["position"][0];
    if (t < 2.05) xAtResume = p["position"][0];
  }
  EXPECT_GT(xAtResume, xAtYield + 4) << "the player followed the script's stick";
  const int reached = run.Find(
      [](const Json& j) { return j["event"] == sim::TraceEvent::GOTO_REACHED && j["object"] == "CostumeZone_Ninja"; });
  ASSERT_GE(reached, 0);
  EXPECT_GT(run.lines[static_cast<size_t>(reached)]["t"].get<double>(), 2.0);
  // The script's finger on the attack button shoots while it stays down.
  int shots = 0;
  for (const auto& s : run.Events(sim::TraceEvent::WEAPON_SHOT))
    if (s["who"] == content::ObjectNames::PLAYER_CHARACTER && s["t"] > 10.0 && s["t"] < 12.0) ++shots;
  EXPECT_GE(shots, 5);
}

}  // namespace

namespace {

// The deathmatch's second pistol lies behind the south cover, seen from the player's start: the
// straight line runs into the wall, the way over the navigation mesh goes round it.
TEST(Autopilot, AWalkGoesRoundCoverAndAWalkIntoAWallIsGivenUp) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "PickUp_Pistol_Free_5", "distance": 0.4})",
      R"({"t": 12.0, "do": "goto", "object": "CoverNorth", "distance": 0.3})",
  });
  ASSERT_TRUE(run.Sim("--scene 2 --seconds 30"));
  const int reached = run.Find(scenario::Line(sim::TraceEvent::GOTO_REACHED, {{"object", "PickUp_Pistol_Free_5"}}));
  ASSERT_GE(reached, 0);
  EXPECT_LT(run.At(reached)["seconds"].get<double>(), 8.0);
  // The middle of a block is never reached: the walk stops for want of headway, not at the end.
  const int stuck =
      run.Find(scenario::Line(sim::TraceEvent::GOTO_ABANDONED, {{"object", "CoverNorth"}, {"reason", "stuck"}}));
  ASSERT_GE(stuck, 0) << "given up";
  EXPECT_EQ(run.Find(scenario::Line(sim::TraceEvent::GOTO_REACHED, {{"object", "CoverNorth"}})), -1);
  EXPECT_LT(run.At(stuck)["t"].get<double>(), 28.0);
}

}  // namespace
