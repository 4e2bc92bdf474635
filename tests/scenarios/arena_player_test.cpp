// The player on its feet in the arena, driven through the on-screen controls as a finger would.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/sim/trace_events.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;

TEST(ArenaPlayer, WalksForwardJumpsIsAirborneAndLands) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.5, "do": "stick", "x": 0, "y": 1})",
      R"({"t": 2.0, "do": "tap", "control": "Jump"})",
      R"({"t": 3.5, "do": "stick", "x": 0, "y": 0})",
  });
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 4.5 --trace-pose 0.05"));
  auto poses = run.Events(sim::TraceEvent::PLAYER_POSE);
  ASSERT_GT(poses.size(), 60u);
  auto at = [&](double t) -> const Json& {
    for (const auto& p : poses)
      if (p["t"].get<double>() >= t) return p;
    return poses.back();
  };
  // Standing still, then walking straight ahead at full stick: 5 units a second.
  const double z0 = at(0.4)["position"][2], z1 = at(1.0)["position"][2], z2 = at(1.9)["position"][2];
  EXPECT_NEAR(z0, at(0.1)["position"][2].get<double>(), 1e-3);
  EXPECT_NEAR((z2 - z1) / 0.9, 5.0, 0.2);
  // The jump: airborne and higher than a step, then on the ground again.
  double top = 0;
  bool airborne = false;
  for (const auto& p : poses) {
    double t = p["t"];
    if (t < 2.0 || t > 3.4) continue;
    top = std::max(top, p["position"][1].get<double>());
    airborne |= !p["grounded"].get<bool>();
  }
  EXPECT_TRUE(airborne);
  EXPECT_GT(top, 1.0);
  EXPECT_TRUE(at(4.4)["grounded"].get<bool>());
  EXPECT_NEAR(at(4.4)["position"][1].get<double>(), 0.0, 0.05);
  EXPECT_NEAR(at(4.4)["position"][2].get<double>(), at(3.7)["position"][2].get<double>(), 1e-3) << "stick released";
}

TEST(ArenaPlayer, GotoWalksThePlayerToANamedObject) {
  scenario::Run run;
  run.Script({R"({"t": 0.2, "do": "goto", "object": "CentrePlatform", "distance": 1.0})"});
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 8 --trace-pose 0.5"));
  auto reached = run.Events(sim::TraceEvent::GOTO_REACHED);
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0]["object"], "CentrePlatform");
  EXPECT_LE(reached[0]["distance"].get<double>(), 1.0);
  // The player started 20 units away: about four seconds at full stick.
  EXPECT_LT(reached[0]["seconds"].get<double>(), 5.0);
}

TEST(ArenaPlayer, DraggingTheViewTurnsWhereTheStickWalks) {
  struct Case {
    const char* name;
    double dx;
    double sign;  // of the walking direction's angle from straight ahead, clockwise seen from above
  };
  const Case cases[] = {{"drag right", 400, 1}, {"drag left", -400, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenario::Run run;
    run.Script({
        R"({"t": 0.3, "do": "drag", "dx": )" + std::to_string(c.dx) + R"(, "dy": 0, "seconds": 0.5})",
        R"({"t": 1.5, "do": "stick", "x": 0, "y": 1})",
        R"({"t": 2.5, "do": "stick", "x": 0, "y": 0})",
    });
    ASSERT_TRUE(run.Sim("--scene 1 --seconds 2.6 --trace-pose 0.25"));
    auto poses = run.Events(sim::TraceEvent::PLAYER_POSE);
    auto at = [&](double t) -> const Json& {
      for (const auto& p : poses)
        if (p["t"].get<double>() >= t) return p;
      return poses.back();
    };
    // The drag alone moves nothing.
    EXPECT_EQ(at(1.25)["position"], at(0.0)["position"]);
    // Full stick forward now walks at an angle to the start's straight ahead, to the side dragged.
    const Json& from = at(2.0)["position"];
    const Json& to = at(2.5)["position"];
    const double angle =
        std::atan2(to[0].get<double>() - from[0].get<double>(), to[2].get<double>() - from[2].get<double>()) * 180.0 /
        3.14159265358979;
    EXPECT_GT(angle * c.sign, 30.0);
    EXPECT_LT(angle * c.sign, 120.0);
  }
}

}  // namespace
