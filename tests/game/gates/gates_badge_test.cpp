/*
 * Checks the enabler that reveals the advertisement badges of a row of gates. It listens to
 * OnTriggered of each gate on its list; the first grant shows all listed badges, raises
 * OnAdsViewShown with those gates, and then empties the list and drops the listeners, so it works
 * once. The tests vary which gate grants first, what the list holds, and whether the enabler is
 * enabled at the time.
 */
#include <string>
#include <vector>

#include "gates_fixture.h"

namespace gates_test {
namespace {

using Kelvane::Gates::GatesAdViewEnabler;

std::vector<std::string> Names(const std::vector<Gate*>& gates) {
  std::vector<std::string> out;
  out.reserve(gates.size());
  for (const Gate* g : gates) out.push_back(g->Object().Name());
  return out;
}

// Collects names in row order, so results compare directly with StandardNames, which follows the
// same order.
std::vector<std::string> ShownBadges(const content::Gates& row) {
  std::vector<std::string> out;
  for (const Gate* g : row.gates)
    if (g->AdsView()->ActiveSelf()) out.push_back(g->Object().Name());
  return out;
}

std::vector<std::string> StandardNames() {
  std::vector<std::string> out;
  for (const GateSettings& g : content::StandardGates()) out.push_back(g.name);
  return out;
}

TEST(GatesAdViewEnabler, TheFirstGrantOfAnyListedGateShowsEveryBadgeOnce) {
  struct Case {
    const char* name;
    const char* firstGate;
    const char* secondGate;
  };
  const Case cases[] = {
      {"add clones first", "Gate_AddClones", "Gate_SpeedUp"},
      {"multiply clones first", "Gate_MultiplyClones", "Gate_Drones"},
      {"drone first", "Gate_Drones", "Gate_Invisibility"},
      {"speed up first, through the timer at entry", "Gate_SpeedUp", "Gate_AddClones"},
      {"invisibility first", "Gate_Invisibility", "Gate_MultiplyClones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The timer is needed for the case that starts with the speed gate, which grants nothing from
    // its trigger alone.
    GateLevel level(content::StandardGates(), {true, true});
    std::vector<std::vector<std::string>> raised;
    level.row.enabler->OnAdsViewShown.AddListener(
        [&](const std::vector<Gate*>& gates) { raised.push_back(Names(gates)); });
    int triggered = 0;
    level.GateNamed(c.firstGate).OnTriggered.AddListener([&] { ++triggered; });
    EXPECT_TRUE(ShownBadges(level.row).empty()) << "hidden until the first grant";

    level.Pass(c.firstGate);
    ASSERT_EQ(triggered, 1);
    EXPECT_EQ(ShownBadges(level.row), StandardNames());
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], StandardNames());
    EXPECT_TRUE(level.row.enabler->Gates().empty());
    // The one listener left on the first gate is the test's own counter; the enabler has removed
    // itself from every gate.
    for (const Gate* g : level.row.gates)
      EXPECT_EQ(g->OnTriggered.Count(), g->Object().Name() == c.firstGate ? 1u : 0u);

    // The second gate now makes its own first grant, which would raise the event again if the
    // enabler were still listening.
    level.Pass(c.secondGate);
    level.Pass(c.firstGate);
    EXPECT_EQ(raised.size(), 1u) << "once per scene";
    EXPECT_EQ(ShownBadges(level.row), StandardNames()) << "never hidden again";
  }
}

TEST(GatesAdViewEnabler, GatesItDoesNotListKeepTheirBadgeHidden) {
  GateLevel level;
  // Leave the drone gate off the list.
  std::vector<Gate*> listed;
  for (Gate* g : level.row.gates)
    if (g->Object().Name() != "Gate_Drones") listed.push_back(g);
  // Replacing the list also moves the listeners: the drone gate, listed when the level was built,
  // no longer sets anything off.
  level.row.enabler->SetGates(listed);

  level.Pass("Gate_Drones");
  EXPECT_TRUE(ShownBadges(level.row).empty()) << "an unlisted gate's grant shows nothing";
  level.Pass("Gate_Invisibility");
  std::vector<std::string> expected = StandardNames();
  std::erase(expected, "Gate_Drones");
  EXPECT_EQ(ShownBadges(level.row), expected);
}

TEST(GatesAdViewEnabler, DisabledBeforeAnyGrantItLeavesAllBadgesHiddenUntilEnabledAgain) {
  GateLevel level;
  GatesAdViewEnabler& enabler = *level.row.enabler;
  enabler.SetEnabled(false);
  for (const Gate* g : level.row.gates) EXPECT_EQ(g->OnTriggered.Count(), 0u);
  level.Pass("Gate_AddClones");
  level.Pass("Gate_Invisibility");
  EXPECT_TRUE(ShownBadges(level.row).empty());
  // Grants made while it is disabled do not use up the list, so enabling it again can still show
  // the whole row.
  EXPECT_EQ(enabler.Gates().size(), level.row.gates.size());

  enabler.SetEnabled(true);
  // The drone gate has not granted before, but any listed gate's grant would do.
  level.Pass("Gate_Drones");
  EXPECT_EQ(ShownBadges(level.row), StandardNames());
}

TEST(GatesAdViewEnabler, AnEmptyListAndAGoneGateAreHarmless) {
  GateLevel level;
  level.row.enabler->SetGates({});
  level.Pass("Gate_AddClones");
  EXPECT_TRUE(ShownBadges(level.row).empty());

  // Listing the gates again after an empty list starts the listening anew, even though the clone
  // gate has already granted.
  level.row.enabler->SetGates(level.row.gates);
  Gate& gone = level.GateNamed("Gate_MultiplyClones");
  gone.Object().Destroy();
  level.Run(0.1);
  std::vector<std::string> shown;
  level.row.enabler->OnAdsViewShown.AddListener([&](const std::vector<Gate*>& gates) { shown = Names(gates); });
  level.Pass("Gate_Invisibility");
  // The destroyed gate is left out and the others keep their list order.
  EXPECT_EQ(shown, (std::vector<std::string>{"Gate_Invisibility", "Gate_Drones", "Gate_AddClones", "Gate_SpeedUp"}));
}

}  // namespace
}  // namespace gates_test
