/*
 * Runs the add and multiply gates against the real clones controller and a simulated ad service.
 * The fixture builds a walled floor, a player group with a chosen number of pooled clones and the
 * standard row of gates, then moves the player through by teleport. Tests compare the clone count,
 * the advertisements asked for and the gates' readiness, which together show when a grant is free,
 * paid or refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/gates/gates.h"
#include "content/layers.h"
#include "content/player/costumes.h"
#include "content/player/player_group.h"
#include "content/scenes/environment.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/application.h"
#include "engine/physics/character_mover.h"
#include "engine/services/simulated_services.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/gates/gate.h"
#include "game/gates/stay_in_reward_zone_timer.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/costume.h"
#include "game/player/player_costume_holder.h"
#include "game/services/ad_manager.h"
#include "tests/support/group_player.h"
#include "tests/support/quick_ads.h"

namespace gates_test {
namespace {

using engine::Vector3;
using Kelvane::Gates::Gate;

// The row of gates and a stand-in for the player with its real clones controller (started as the
// player starts it), its reward-zone timer, and the ad front on the simulated ad service.
class ClonesThroughGates {
 public:
  static constexpr Vector3 START{0, 0, -6};

  // The listeners and the scene builder capture this, so the object must stay at the address where
  // it was constructed.
  explicit ClonesThroughGates(int poolSize) {
    services = engine::SimulatedServices::Install(app, test_support::QuickAds());
    // Attached before the ad front starts, so no request is missed. Only ShowRewardedAd calls
    // count, and shows keeps the placement of each in order.
    services.ads->OnRecord.AddListener([this](const engine::ServiceRecord& r) {
      if (r.kind != engine::ServiceRecord::Kind::Call || r.name != "ShowRewardedAd") return;
      for (const auto& [key, value] : r.fields)
        if (key == "placement") shows.push_back(std::get<std::string>(value));
    });
    test_support::StartAdFront(app, services);

    content::Layers::Install(app);
    app.Scenes().Register(1, "Gates", [this, poolSize](engine::Scene& s) { Build(s, poolSize); });
    app.LoadSceneNow(1);
    // The loaded scene has filled in holder, mover and clones. The costume must be spawned before
    // Initialize, which takes the animator of the current costume.
    holder->SpawnDefaultCostume();
    clones->Initialize(holder, mover, holder->CurrentCostume()->Animator());
    app.RunFrames(1);
  }

  // Through the gate's opening and back to the start, at a run.
  void Pass(const char* gate) {
    // The player is inside for 0.2 s, far too short for the stay timer, so grants in these tests
    // come from entering.
    mover->SetPosition(row.Find(gate)->GetTransform().Position());
    app.RunSeconds(0.2);
    mover->SetPosition(START);
    app.RunSeconds(0.2);
  }
  void RunThroughAdvertisement() { test_support::RunThroughAdvertisement(app); }

  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> shows;
  content::Gates row;
  engine::CharacterMover* mover = nullptr;
  Kelvane::Player::PlayerCostumeHolder* holder = nullptr;
  Kelvane::Player::Clone::PlayerClonesController* clones = nullptr;

 private:
  void Build(engine::Scene& s, int poolSize) {
    content::BuildWalledFloor(s, 40, 3);
    content::PlayerGroupSettings group;
    // The pool size caps how many clones can ever join; drones are left out because no test here
    // uses them.
    group.clones = poolSize;
    group.drones = 0;
    const test_support::GroupPlayer player = test_support::BuildGroupPlayer(s, START, group, true);
    mover = player.mover;
    holder = player.holder;
    clones = player.group.clones;
    player.object->AddComponent<Kelvane::Gates::StayInRewardZoneTimer>();
    row = content::BuildGates(s, {{0, 0, 0}, 0});
  }
};

TEST(GatesWithTheClonesController, TheAddGateGivesTwoClonesFreeThenAsksAndCoolsDown) {
  ClonesThroughGates w(10);
  Gate& gate = *w.row.Find("Gate_AddClones");
  w.Pass("Gate_AddClones");
  EXPECT_EQ(w.clones->ClonesCount(), 2) << "two clones at once";
  EXPECT_TRUE(w.shows.empty()) << "without an advertisement";
  EXPECT_TRUE(gate.IsGateReady());
  // The player never went near the speed gate; its badge appears because the first grant anywhere
  // reveals the whole row.
  EXPECT_TRUE(w.row.Find("Gate_SpeedUp")->AdsView()->ActiveSelf()) << "every gate shows the badge";

  w.Pass("Gate_AddClones");
  EXPECT_EQ(w.shows, (std::vector<std::string>{"add Clones"}));
  // The free grant left the gate ready; the paid request is what starts the cooldown.
  EXPECT_FALSE(gate.IsGateReady());
  // The two new clones arrive only once the advertisement has been watched, taking the count from
  // 2 to 4.
  w.RunThroughAdvertisement();
  EXPECT_EQ(w.clones->ClonesCount(), 4) << "the clones join with the reward";

  // Back through it while it cools: nothing more is asked for.
  w.Pass("Gate_AddClones");
  EXPECT_EQ(w.shows.size(), 1u);
}

TEST(GatesWithTheClonesController, ALaterGrantWithAnEmptyPoolAsksNothingButCoolsTheGatesDown) {
  // Two clones in the pool are exactly what the first add gate hands out, so every later grant
  // finds it empty.
  ClonesThroughGates w(2);
  w.Pass("Gate_AddClones");
  ASSERT_EQ(w.clones->ClonesCount(), 2);
  w.Pass("Gate_MultiplyClones");
  EXPECT_EQ(w.clones->ClonesCount(), 2) << "a first multiply with the pool empty does nothing";
  EXPECT_FALSE(w.row.Find("Gate_MultiplyClones")->IsFreeReward()) << "yet the gate has granted";

  w.Pass("Gate_AddClones");
  // With no clone to give, the controller does not ask for an advertisement, yet its event still
  // puts the gates on cooldown.
  EXPECT_TRUE(w.shows.empty());
  EXPECT_FALSE(w.row.Find("Gate_AddClones")->IsGateReady());
  // Both gates listen to the same controller, so a paid request made at the add gate reaches the
  // multiply gate as well.
  EXPECT_FALSE(w.row.Find("Gate_MultiplyClones")->IsGateReady()) << "it has granted before: it cools too";
}

}  // namespace
}  // namespace gates_test
