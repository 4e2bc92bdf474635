// The player on its feet in the arena, driven through the on-screen controls as a finger would.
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
  auto poses = run.Events("player_pose");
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
  auto reached = run.Events("goto_reached");
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0]["object"], "CentrePlatform");
  EXPECT_LE(reached[0]["distance"].get<double>(), 1.0);
  // The player started 20 units away: about four seconds at full stick.
  EXPECT_LT(reached[0]["seconds"].get<double>(), 5.0);
}

}  // namespace
