#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/layers.h"
#include "content/player/costumes.h"
#include "content/player/player_group.h"
#include "content/scenes/environment.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/services/simulated_services.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/clone/player_clone.h"
#include "game/player/clone/player_clone_pool.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/costume.h"
#include "game/player/player_animator.h"
#include "game/player/player_attacker.h"
#include "game/player/player_costume_holder.h"
#include "game/services/ad_manager.h"
#include "tests/support/group_player.h"
#include "tests/support/quick_ads.h"

namespace clones_test {

using engine::AdViewer;
using engine::Vector3;
using Kelvane::Player::Clone::PlayerClone;
using Kelvane::Player::Clone::PlayerClonesController;

struct WorldOptions {
  int clones = 10;
  double rewardedFill = 1;
  double interstitialFill = 1;
  AdViewer viewer = AdViewer::Watch;
  float lifeTime = 30;
};

// A walled floor; the ad front on the simulated ad service, loaded as start-up leaves it; and a
// stand-in for the player at START: its mover, identity, health, costume holder and its own
// weapon models, and the group content::AddPlayerGroup gives it (without drones). The clones
// controller is started as the player starts it before its first frame.
class CloneWorld {
 public:
  static constexpr Vector3 START{0, 0, -5};

  explicit CloneWorld(WorldOptions options = {}) {
    StartAds(options);
    content::Layers::Install(app);
    app.Scenes().Register(1, "Clones", [this, options](engine::Scene& s) { Build(s, options); });
    app.LoadSceneNow(1);
    for (PlayerClone* clone : Pool().Clones()) clone->SetTimeToAutoDie(options.lifeTime);
    // As the player does: its costume at creation, then the controller before its first frame.
    holder->SpawnDefaultCostume();
    animator = holder->CurrentCostume()->Animator();
    controller->Initialize(holder, mover, animator);
    controller->OnCloneCreating().AddListener([this] { ++creating; });
    app.RunFrames(1);
    timeline.clear();
  }

  Kelvane::Player::Clone::PlayerClonePool& Pool() const {
    return *controller->GetComponent<Kelvane::Player::Clone::PlayerClonePool>();
  }
  int Free() const { return Pool().FreeClonesAmount(); }
  // The advertisements the ad service was asked to show: "ShowRewardedAd add Clones".
  std::vector<std::string> Shows() const { return timeline; }
  // Runs frames while an advertisement has frozen the game, then one more.
  void RunThroughAdvertisement() { test_support::RunThroughAdvertisement(app); }
  // The player walks by `step` per frame, at full locomotion.
  void Walk(Vector3 step, int frames) {
    animator->SetLocomotionValue(1);
    for (int i = 0; i < frames; ++i) {
      mover->Move(step);
      app.RunFrames(1);
    }
  }
  // The player stands: its animator says so, and it is no longer moved.
  void Halt() { animator->SetLocomotionValue(0); }
  Vector3 PlayerPosition() const { return mover->GetTransform().Position(); }
  static Vector3 Where(const PlayerClone& c) { return c.GetTransform().Position(); }
  static float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
  Kelvane::Weapons::Weapon* PlayerWeapon(Kelvane::Weapons::WeaponType type) const { return attacker->ModelOf(type); }

  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> timeline;
  PlayerClonesController* controller = nullptr;
  engine::CharacterMover* mover = nullptr;
  Kelvane::Player::PlayerCostumeHolder* holder = nullptr;
  Kelvane::Player::PlayerAnimator* animator = nullptr;
  Kelvane::Player::PlayerAttacker* attacker = nullptr;
  int creating = 0;

 private:
  void StartAds(const WorldOptions& options) {
    services = engine::SimulatedServices::Install(
        app, test_support::QuickAds(options.rewardedFill, options.interstitialFill, options.viewer));
    test_support::RecordShows(services, timeline);
    test_support::StartAdFront(app, services);
  }

  void Build(engine::Scene& s, const WorldOptions& options) {
    content::BuildWalledFloor(s, 40, 3);
    content::PlayerGroupSettings group;
    group.clones = options.clones;
    group.drones = 0;
    const test_support::GroupPlayer player = test_support::BuildGroupPlayer(s, START, group, true);
    mover = player.mover;
    holder = player.holder;
    attacker = player.attacker;
    controller = player.group.clones;
  }
};

}  // namespace clones_test
