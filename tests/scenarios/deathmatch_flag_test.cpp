// The player walks into a flag zone in the deathmatch, holds the flag and is paid for it.
#include "app/sim/trace_events.h"
#include "tests/scenarios/scenario_run.h"

namespace {

TEST(DeathmatchFlag, ThePlayerCapturesAFlagAndIsPaidThirtySecondsLater) {
  scenario::Run run;
  run.Script({R"({"t": 0.2, "do": "goto", "object": "FlagWest", "distance": 1.0})"});
  ASSERT_TRUE(run.Sim("--scene 2 --seconds 80"));
  auto captured = run.Events(sim::TraceEvent::FLAG_CAPTURED);
  ASSERT_FALSE(captured.empty());
  EXPECT_EQ(captured[0]["flag"], "FlagWest");
  EXPECT_EQ(captured[0]["team"], "yellow");
  auto paid = run.Events(sim::TraceEvent::FLAG_PAID);
  ASSERT_FALSE(paid.empty());
  EXPECT_EQ(paid[0]["amount"], 10000);
  // The flag money comes 30 s of game time after the capture.
  EXPECT_NEAR(paid[0]["t"].get<double>() - captured[0]["t"].get<double>(), 30.0, 0.1);
  EXPECT_GE(run.Find([](const scenario::Json& j) {
    return j["event"] == sim::TraceEvent::STORE && j["key"] == "Current_Money" && j["value"] == 10000;
  }),
            0);
}

}  // namespace
