/*
 * Checks how gates are built from content: the standard row, the gates placed in each level,
 * custom settings and a turned row. Most tests register a scene whose builder calls BuildGates,
 * load it, and read the resulting objects back by name, component and position. The level test
 * reads only the level data and builds no scene.
 */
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
#include "gates_fixture.h"

namespace gates_test {
namespace {

// Tells the kind from the concrete class: the cast gives null unless the gate is of that class. A
// value outside the five kinds matches nothing and returns false.
bool IsKind(const Gate& gate, GateKind kind) {
  switch (kind) {
    case GateKind::AddClones: return dynamic_cast<const Kelvane::Gates::PlayerAddingClonesGate*>(&gate) != nullptr;
    case GateKind::MultiplyClones:
      return dynamic_cast<const Kelvane::Gates::PlayerMultiplyClonesGate*>(&gate) != nullptr;
    case GateKind::Drones: return dynamic_cast<const Kelvane::Gates::DroneSpawnGate*>(&gate) != nullptr;
    case GateKind::SpeedUp: return dynamic_cast<const Kelvane::Gates::SpeedUpGate*>(&gate) != nullptr;
    case GateKind::Invisibility: return dynamic_cast<const Kelvane::Gates::InvisibilityMakingGates*>(&gate) != nullptr;
  }
  return false;
}

std::string TitleOf(const Gate& gate) {
  // The title sits on a child of the gate, found by its path; a gate without that child yields an
  // empty title, which fails the comparison in the tests.
  engine::Transform* title = gate.GetTransform().Find("GateSign/SignTitle");
  return title ? title->Object().GetComponent<engine::Text>()->GetText() : "";
}

TEST(GatesContent, TheStandardRowHasItsNamesKindsAndSettings) {
  engine::Application app;
  content::Layers::Install(app);
  content::Gates row;
  // The builder runs inside LoadSceneNow, so row is empty before that call.
  app.Scenes().Register(content::ARENA_SCENE, "Arena", [&](engine::Scene& s) {
    row = content::BuildGates(s, {{0, 0, -16}, 0});
  });
  app.LoadSceneNow(content::ARENA_SCENE);
  app.RunFrames(1);

  struct Case {
    const char* name;
    GateKind kind;
    float x;
    bool isHasDelay;
    const char* title;
  };
  // Listed in row order, since the loop below matches entry i with row.gates[i]. The gates stand 4
  // apart, from x = -8 to x = 8.
  const Case cases[] = {
      {"Gate_Invisibility", GateKind::Invisibility, -8, false, "INVISIBLE"},
      {"Gate_Drones", GateKind::Drones, -4, true, "DRONE"},
      {"Gate_AddClones", GateKind::AddClones, 0, true, "+2"},
      {"Gate_MultiplyClones", GateKind::MultiplyClones, 4, true, "x2"},
      {"Gate_SpeedUp", GateKind::SpeedUp, 8, false, "SPEED"},
  };
  // Has to stop the test on a mismatch, because the loop indexes row.gates by the number of cases.
  ASSERT_EQ(row.gates.size(), std::size(cases));
  ASSERT_NE(row.enabler, nullptr);
  EXPECT_EQ(row.enabler->Gates(), row.gates) << "the badge enabler lists the whole row";
  EXPECT_EQ(app.ActiveScene().Find("GatesAdViewEnabler"), &row.enabler->Object());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    engine::GameObject* o = app.ActiveScene().Find(c.name);
    ASSERT_NE(o, nullptr) << "scripts go to it by name";
    Gate* gate = o->GetComponent<Gate>();
    ASSERT_EQ(gate, row.gates[i]);
    EXPECT_TRUE(IsKind(*gate, c.kind));
    EXPECT_EQ(gate->IsHasDelay(), c.isHasDelay);
    EXPECT_EQ(TitleOf(*gate), c.title);
    // Where the row was put, facing along the way through it.
    const Vector3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.x, c.x, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    // The row's own z of -16 is carried over to each gate, while x comes from the gate's place in
    // the row.
    EXPECT_NEAR(p.z, -16, 1e-4);

    EXPECT_EQ(o->Layer(), content::Layers::TRIGGER);
    auto* trigger = o->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_TRUE(trigger->IsRegistered());
    ASSERT_NE(gate->ViewMask(), nullptr);
    // The mask's top padding moves between these two limits; a gate that is ready rests at the
    // upper one.
    EXPECT_FLOAT_EQ(gate->MinMaskValue(), content::GATE_MASK_MIN);
    EXPECT_FLOAT_EQ(gate->MaxMaskValue(), content::GATE_MASK_MAX);
    EXPECT_FLOAT_EQ(gate->ViewMask()->GetPadding().top, content::GATE_MASK_MAX) << "full at rest";
    ASSERT_NE(gate->AdsView(), nullptr);
    EXPECT_EQ(gate->AdsView()->Name(), "AdsView");
    EXPECT_FALSE(gate->AdsView()->ActiveSelf());
    EXPECT_TRUE(gate->IsFreeReward());
    EXPECT_TRUE(gate->IsGateReady());
  }
  const auto* add = dynamic_cast<Kelvane::Gates::PlayerAddingClonesGate*>(row.Find("Gate_AddClones"));
  const auto* multiply = dynamic_cast<Kelvane::Gates::PlayerMultiplyClonesGate*>(row.Find("Gate_MultiplyClones"));
  // Stops here if either cast failed, as both pointers are used next.
  ASSERT_TRUE(add && multiply);
  EXPECT_EQ(add->AddClonesCount(), 2);
  EXPECT_EQ(multiply->ClonesMultiplier(), 2);
  // Neighbouring openings leave a gap: a walker is never in two gates at once.
  EXPECT_LT(content::GATE_SIZE.x, 4.0f);
}

TEST(GatesContent, EveryLevelHasEveryKindOfGateOffItsStartsWayForward) {
  for (int i = 0; i < content::LevelCount(); ++i) {
    const content::Level& level = content::LevelAt(i);
    SCOPED_TRACE(level.name);
    // A set, so a level may hold two gates of one kind and still has to have all five kinds.
    std::set<GateKind> kinds;
    for (const content::PlacedGate& gate : level.gates) {
      kinds.insert(gate.settings.kind);
      // Behind the start or beside it, never ahead of it where the way to the fights goes.
      EXPECT_LE(gate.position.z, level.playerStart.z) << gate.settings.name;
      // The distance keeps the player from starting inside a gate or right at its edge.
      EXPECT_GE(Vector3::Distance(gate.position, level.playerStart), 5.0f) << gate.settings.name;
    }
    EXPECT_EQ(kinds.size(), 5u);
  }
}

TEST(GatesContent, TheSettingsOfAGateAreItsOwn) {
  // One gate of each clone kind, with counts and delays that differ from the standard ones, shows
  // that name, sign, value and delay all follow the settings.
  GateLevel level({{GateKind::AddClones, "AddFive", 0, false, 5}, {GateKind::MultiplyClones, "TimesFour", 4, true, 4}});
  EXPECT_EQ(TitleOf(level.GateNamed("AddFive")), "+5");
  EXPECT_EQ(TitleOf(level.GateNamed("TimesFour")), "x4");
  EXPECT_EQ(level.GateAs<Kelvane::Gates::PlayerAddingClonesGate>("AddFive").AddClonesCount(), 5);
  EXPECT_FALSE(level.GateNamed("AddFive").IsHasDelay());
  EXPECT_EQ(level.GateAs<Kelvane::Gates::PlayerMultiplyClonesGate>("TimesFour").ClonesMultiplier(), 4);
  // Templates keep their defaults for the next level.
  engine::GameObject& fresh = level.app.ActiveScene().Instantiate(content::GateTemplate(GateKind::AddClones));
  // The row above set 5 on its own copy. Had it written to the shared template, this new copy
  // would start with 5 instead of the default.
  EXPECT_EQ(fresh.GetComponent<Kelvane::Gates::PlayerAddingClonesGate>()->AddClonesCount(),
            Kelvane::Gates::PlayerAddingClonesGate::DEFAULT_ADD_CLONES_COUNT);
}

TEST(GatesContent, ATurnedRowTurnsItsGates) {
  engine::Application app;
  content::Layers::Install(app);
  content::Gates row;
  // Same row as the standard one, but with its centre at (10, 10) and turned by 90 degrees.
  app.Scenes().Register(1, "Turned", [&](engine::Scene& s) { row = content::BuildGates(s, {{10, 0, 10}, 90}); });
  app.LoadSceneNow(1);
  // Turned a quarter to the right, the row runs along -z from the player's left to its right.
  const Vector3 left = row.Find("Gate_Invisibility")->GetTransform().Position();
  const Vector3 right = row.Find("Gate_SpeedUp")->GetTransform().Position();
  EXPECT_NEAR(left.x, 10, 1e-3);
  EXPECT_NEAR(right.x, 10, 1e-3);
  // The outer gates lie 8 to either side of the centre, so they are 16 apart, now along z, while
  // both keep x = 10.
  EXPECT_NEAR(std::abs(left.z - right.z), 16, 1e-3);
}

}  // namespace
}  // namespace gates_test
