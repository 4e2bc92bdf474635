// The autopilot plays from the main menu through the controls a finger uses.
#include <fstream>
#include <sstream>

#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;

TEST(Autopilot, PlaysTheArenaFromTheMenuLikeAPerson) {
  scenario::Run run;
  ASSERT_TRUE(run.Sim("--scene 0 --consent form-accept --autopilot --level 1 --seconds 60 --seed 3"));
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == "scene_load" && j["index"] == 1; }), 0);
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == "costume_changed" && j["who"] == "player"; }), 0);
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == "weapon_pick_up" && j["who"] == "You"; }), 0);
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == "gate_grant"; }), 0);
  EXPECT_GE(run.Find([](const Json& j) { return j["event"] == "kill" && j["killer"] == "You"; }), 0);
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

}  // namespace
