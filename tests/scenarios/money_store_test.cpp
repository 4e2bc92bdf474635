// Money outlives the run: two runs of the arena share one store file. The first run's kill money
// is stored at once but shown only from the next start of a wallet; the second run starts by
// showing that total and adds its own kill to it.
#include "app/sim/trace_events.h"
#include "content/object_names.h"
#include "tests/scenarios/scenario_run.h"

namespace {

using scenario::Json;
using scenario::Line;

TEST(MoneyStore, TheFirstRunsKillMoneyIsTheTotalTheSecondRunShowsAndAddsTo) {
  scenario::Run run;
  run.Script({
      R"({"t": 0.2, "do": "goto", "object": "PickUp_Pistol_Start", "distance": 0.2})",
      R"({"t": 3.0, "do": "aim", "object": "TrainingDummy"})",
      R"({"t": 4.0, "do": "press", "control": "Attack"})",
  });
  const std::string options = "--scene 1 --seconds 8 --trace-ui --store " + run.Path("store.sqlite").string() +
                              " --report " + run.Path("report.json").string();
  auto shownMoney = [&run] {
    std::vector<std::string> texts;
    for (int i : run.FindAll(Line(sim::TraceEvent::UI, {{"object", "MoneyAmountText"}, {"shown", true}})))
      texts.push_back(run.At(i)["text"]);
    return texts;
  };

  ASSERT_TRUE(run.Sim(options));
  ASSERT_GE(run.Find(Line(sim::TraceEvent::KILL,
                          {{"killer", content::ObjectNames::PLAYER_CHARACTER}, {"victim", "TrainingDummy"}})),
            0);
  EXPECT_GE(run.Find(Line(sim::TraceEvent::STORE, {{"key", "Current_Money"}, {"value", 500}})), 0);
  // A payment does not refresh the wallet's text.
  EXPECT_EQ(shownMoney(), (std::vector<std::string>{"0k"}));
  EXPECT_EQ(run.ReadJson("report.json")["money"], (Json{{"earned", 500}, {"stored", 500}}));

  ASSERT_TRUE(run.Sim(options));
  EXPECT_EQ(shownMoney(), (std::vector<std::string>{"0.5k"}));
  EXPECT_GE(run.Find(Line(sim::TraceEvent::STORE, {{"key", "Current_Money"}, {"value", 1000}})), 0);
  EXPECT_EQ(run.Find(Line(sim::TraceEvent::STORE, {{"key", "Current_Money"}, {"value", 500}})), -1);
  EXPECT_EQ(run.ReadJson("report.json")["money"], (Json{{"earned", 500}, {"stored", 1000}}));
}

}  // namespace
