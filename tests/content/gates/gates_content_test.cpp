/*
 * Checks the gates as the content code builds them: their labels, their places in the levels,
 * their settings and the turning of a whole row. The first test ties label to effect. TitleOf
 * reads a gate's sign, Promised turns that text into the call it stands for, and AllCalls gathers
 * what the walker's receivers recorded, so that the two can be compared after each pass.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/levels/levels.h"
#include "content/levels/scene_list.h"
#include "engine/core/template.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/gates/drone_spawn_gate.h"
#include "game/gates/invisibility_making_gates.h"
#include "game/gates/player_adding_clones_gate.h"
#include "game/gates/player_multiply_clones_gate.h"
#include "game/gates/speed_up_gate.h"
#include "tests/game/gates/gates_fixture.h"

namespace gates_test {
namespace {

// The sign is found by its child path. If GateSign or SignTitle is renamed in the template, the
// result is an empty text, which Promised ties to no effect.
std::string TitleOf(const Gate& gate) {
  engine::Transform* title = gate.GetTransform().Find("GateSign/SignTitle");
  return title ? title->Object().GetComponent<engine::Text>()->GetText() : "";
}

// The receiver call a gate's label promises ("+2": two clones added), as "what value".
std::string Promised(const std::string& title) {
  // The three labels without a number expect a recorded value of 0.
  if (title == "INVISIBLE") return "invisibility 0";
  if (title == "DRONE") return "drone 0";
  if (title == "SPEED") return "speed up 0";
  // The size test keeps a lone "+" or "x" from passing as a label without its number. "+5" becomes
  // "add 5" and "x4" becomes "multiply 4".
  if (title.size() > 1 && title[0] == '+') return "add " + title.substr(1);
  if (title.size() > 1 && title[0] == 'x') return "multiply " + title.substr(1);
  // Any other label comes back as a sentence instead of a call, so the comparison fails and the
  // message shows the label.
  return "nothing the label \"" + title + "\" names";
}

// Every call the walker's receivers got, oldest first.
std::vector<Call> AllCalls(const GateLevel& level) {
  std::vector<Call> all;
  for (const auto* calls :
       {&level.clones->calls, &level.drones->calls, &level.speedUpable->calls, &level.invisibility->calls})
    all.insert(all.end(), calls->begin(), calls->end());
  // The lists were joined receiver by receiver, so they are not yet in order of time. The stable
  // sort leaves calls with the same t in the order of the receivers above.
  std::stable_sort(all.begin(), all.end(), [](const Call& a, const Call& b) { return a.t < b.t; });
  return all;
}

TEST(GatesContent, TheStandardRowsGatesDoWhatTheirLabelsSay) {
  GateLevel level(content::StandardGates(), {.receivers = true, .timer = true});  // the player's stay timer
  const content::Gates& row = level.row;
  ASSERT_EQ(row.gates.size(), content::StandardGates().size());
  ASSERT_NE(row.enabler, nullptr);
  // Compares order as well as content, since both are lists.
  EXPECT_EQ(row.enabler->Gates(), row.gates) << "the badge enabler lists the whole row";
  EXPECT_EQ(level.app.ActiveScene().Find("GatesAdViewEnabler"), &row.enabler->Object());
  std::set<std::string> effects;
  for (size_t i = 0; i < row.gates.size(); ++i) {
    Gate* gate = row.gates[i];
    SCOPED_TRACE(gate->Object().Name());
    engine::GameObject* o = level.app.ActiveScene().Find(gate->Object().Name());
    ASSERT_EQ(o, &gate->Object()) << "scripts go to it by name";
    // Where the row was put, facing along the way through it, clear of its neighbour: a walker
    // is never in two gates at once.
    const Vector3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    if (i > 0) { EXPECT_GT(std::abs(p.x - row.gates[i - 1]->GetTransform().Position().x), content::GATE_SIZE.x); }

    EXPECT_EQ(o->Layer(), content::Layers::TRIGGER);
    auto* trigger = o->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_TRUE(trigger->IsRegistered());
    ASSERT_NE(gate->ViewMask(), nullptr);
    EXPECT_FLOAT_EQ(gate->MinMaskValue(), content::GATE_MASK_MIN);
    EXPECT_FLOAT_EQ(gate->MaxMaskValue(), content::GATE_MASK_MAX);
    EXPECT_FLOAT_EQ(gate->ViewMask()->GetPadding().top, content::GATE_MASK_MAX) << "full at rest";
    ASSERT_NE(gate->AdsView(), nullptr);
    EXPECT_EQ(gate->AdsView()->Name(), "AdsView");
    // The badge object is there but switched off, as the gate is still a free reward.
    EXPECT_FALSE(gate->AdsView()->ActiveSelf());
    EXPECT_TRUE(gate->IsFreeReward());
    EXPECT_TRUE(gate->IsGateReady());
  }
  // Walked through one after another, in the order of the row.
  for (Gate* gatePtr : row.gates) {
    Gate& gate = *gatePtr;
    engine::GameObject& o = gate.Object();
    SCOPED_TRACE(o.Name());
    const std::string title = TitleOf(gate);
    // Counting before the pass singles out this gate's grant: the total must grow by exactly one,
    // and the newest call, the last after sorting, is the one to compare.
    const size_t before = AllCalls(level).size();
    level.Pass(o.Name());
    const std::vector<Call> calls = AllCalls(level);
    ASSERT_EQ(calls.size(), before + 1) << "one grant for one pass";
    const std::string got = calls.back().what + " " + std::to_string(calls.back().value);
    EXPECT_EQ(got, Promised(title)) << "labelled \"" << title << "\"";
    effects.insert(calls.back().what);
  }
  // A set of call names: two gates with the same effect would leave fewer than five, even if each
  // did what its label says.
  EXPECT_EQ(effects.size(), 5u) << "one gate of each kind";
}

TEST(GatesContent, EveryLevelHasEveryKindOfGateOffItsStartsWayForward) {
  for (int i = 0; i < content::LevelCount(); ++i) {
    const content::Level& level = content::LevelAt(i);
    SCOPED_TRACE(level.name);
    std::set<GateKind> kinds;
    for (const content::PlacedGate& gate : level.gates) {
      kinds.insert(gate.settings.kind);
      // Behind the start or beside it, never ahead of it where the way to the fights goes.
      EXPECT_LE(gate.position.z, level.playerStart.z) << gate.settings.name;
      // Being behind is not enough: the gate's position also has to be at least 5 units from the
      // start.
      EXPECT_GE(Vector3::Distance(gate.position, level.playerStart), 5.0f) << gate.settings.name;
    }
    EXPECT_EQ(kinds.size(), 5u);
  }
}

TEST(GatesContent, TheSettingsOfAGateAreItsOwn) {
  // AddFive asks for five clones without a delay, TimesFour for a factor of 4. Both stand in one
  // row, so a setting that spilled from one gate to the other would show.
  GateLevel level({{GateKind::AddClones, "AddFive", 0, false, 5}, {GateKind::MultiplyClones, "TimesFour", 4, true, 4}});
  EXPECT_EQ(TitleOf(level.GateNamed("AddFive")), "+5");
  EXPECT_EQ(TitleOf(level.GateNamed("TimesFour")), "x4");
  EXPECT_EQ(level.GateAs<Kelvane::Gates::PlayerAddingClonesGate>("AddFive").AddClonesCount(), 5);
  EXPECT_FALSE(level.GateNamed("AddFive").IsHasDelay());
  EXPECT_EQ(level.GateAs<Kelvane::Gates::PlayerMultiplyClonesGate>("TimesFour").ClonesMultiplier(), 4);
  // Templates keep their defaults for the next level.
  engine::GameObject& fresh = level.app.ActiveScene().Instantiate(content::GateTemplate(GateKind::AddClones));
  // A count of 5 here would mean that building AddFive had written into the shared template.
  EXPECT_EQ(fresh.GetComponent<Kelvane::Gates::PlayerAddingClonesGate>()->AddClonesCount(),
            Kelvane::Gates::PlayerAddingClonesGate::DEFAULT_ADD_CLONES_COUNT);
}

TEST(GatesContent, ATurnedRowTurnsItsGates) {
  engine::Application app;
  content::Layers::Install(app);
  content::Gates row;
  // row is captured by reference and filled while LoadSceneNow below runs the callback.
  app.Scenes().Register(1, "Turned", [&](engine::Scene& s) { row = content::BuildGates(s, {{10, 0, 10}, 90}); });
  app.LoadSceneNow(1);
  // Turned a quarter to the right, the row runs along -z from the player's left to its right.
  const Vector3 left = row.Find("Gate_Invisibility")->GetTransform().Position();
  const Vector3 right = row.Find("Gate_SpeedUp")->GetTransform().Position();
  // Both gates keep the row's x of 10, so the whole distance between them lies along z.
  EXPECT_NEAR(left.x, 10, 1e-3);
  EXPECT_NEAR(right.x, 10, 1e-3);
  // The absolute value checks the length between the two gates and leaves open which has the lower
  // z.
  EXPECT_NEAR(std::abs(left.z - right.z), 16, 1e-3);
}

}  // namespace
}  // namespace gates_test
