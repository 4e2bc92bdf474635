// The player fights in the arena through the on-screen controls: it walks into a pistol pick-up,
// holds attack on the training dummy until it dies, and is paid the kill money.
#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

TEST(ArenaCombat, APickedUpPistolKillsTheDummyAndPaysTheKillMoney) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "PickUp_Pistol_Start", "distance": 0.2})",
      R"({"t": 3.0, "do": "aim", "object": "TrainingDummy"})",
      R"({"t": 4.0, "do": "press", "control": "Attack"})",
      R"({"t": 8.5, "do": "release", "control": "Attack"})",
  });
  ASSERT_TRUE(run.Sim("--scene 1 --seconds 9.5"));
  auto taken = run.Events(sim::TraceEvent::WEAPON_PICK_UP);
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken[0]["who"], content::ObjectNames::PLAYER_CHARACTER);
  EXPECT_EQ(taken[0]["weapon"], "Pistol");
  EXPECT_GE(run.Find([](const scenario::Json& j) {
    return j["event"] == sim::TraceEvent::PLAYER_MODE && j["attack"] == true;
  }),
            0);

  // The player alone deals its pistol damage twice over, until the dummy's 100 points are gone.
  int hits = 0;
  for (const auto& h : run.Events(sim::TraceEvent::HIT)) {
    if (h["dealer"] != content::ObjectNames::PLAYER_CHARACTER || h["victim"] != "TrainingDummy") continue;
    ++hits;
    EXPECT_DOUBLE_EQ(h["damage"].get<double>(), 20.0);
  }
  EXPECT_EQ(hits, 5);
  auto kills = run.Events(sim::TraceEvent::KILL);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0]["killer"], content::ObjectNames::PLAYER_CHARACTER);
  EXPECT_EQ(kills[0]["victim"], "TrainingDummy");

  // The kill shows the arena's kill money and stores it.
  int moneyPopUp = run.Find([](const scenario::Json& j) {
    return j["event"] == sim::TraceEvent::POP_UP && j["kind"] == "money" && j["number"] == 500;
  });
  EXPECT_GE(moneyPopUp, 0);
  EXPECT_GE(run.Find([](const scenario::Json& j) {
    return j["event"] == sim::TraceEvent::STORE && j["key"] == "Current_Money" && j["value"] == 500;
  }),
            0);
}

}  // namespace
