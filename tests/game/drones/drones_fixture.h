#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/layers.h"
#include "content/player/player_group.h"
#include "content/projectiles/projectiles_pool.h"
#include "content/scenes/environment.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/services/simulated_services.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/combat/player_health.h"
#include "game/drones/drone.h"
#include "game/drones/drones_pool.h"
#include "game/drones/drones_target_finder.h"
#include "game/drones/player_drones_controller.h"
#include "game/projectiles/projectile.h"
#include "game/projectiles/projectiles_pool.h"
#include "game/services/ad_manager.h"
#include "tests/support/group_player.h"
#include "tests/support/quick_ads.h"

namespace drones_test {

using engine::AdViewer;
using engine::Vector3;
using Kelvane::Drones::Drone;
using Kelvane::Drones::PlayerDronesController;

struct WorldOptions {
  int drones = 4;
  int enemies = 3;
  double rewardedFill = 1;
  double interstitialFill = 1;
  AdViewer viewer = AdViewer::Watch;
};

// A walled floor; the ad front on the simulated ad service, loaded as start-up leaves it; a
// stand-in for the player at START (mover, identity, health) with the group content::AddPlayerGroup
// gives it (drones only, detection radius RADIUS), the scene's bolt pool built after it, and
// `enemies` fighters ("Enemy 1" ...) with 100 hit points waiting outside the volume. The drones
// controller is started as the player starts it before its first frame.
class DroneWorld {
 public:
  static constexpr Vector3 START{0, 0, -5};
  static constexpr float RADIUS = 6;
  static constexpr Vector3 AWAY{15, 0, 15};

  explicit DroneWorld(WorldOptions options = {}) {
    StartAds(options);
    content::Layers::Install(app);
    app.Scenes().Register(1, "Drones", [this, options](engine::Scene& s) { Build(s, options); });
    app.LoadSceneNow(1);
    // As their owners do at creation, and the player before its first frame.
    for (Health* h : enemies) h->Initialize(*h->GetComponent<Kelvane::CharacterInfo>());
    controller->Initialize(info, mover);
    controller->OnDroneSpawned().AddListener([this] { ++spawnedEvents; });
    Health::OnAnyHit().AddListener([this](const Kelvane::CharacterInfo& dealer, Health& target, float damage, bool) {
      hits.push_back({app.GetTime().LevelTime(), dealer.CharacterName(), &target, damage, BoltsLeavingNow(), Living(),
                      controller->DronesCount()});
    });
    app.RunFrames(1);
    timeline.clear();
  }

  struct Hit {
    double time;
    std::string dealer;
    Health* target;
    float damage;
    int bolts;   // bolts taken for this volley
    int living;  // drones alive at the volley
    int listed;  // drones listed, dying ones included
  };

  Kelvane::Drones::DronesPool& Pool() const { return *controller->GetComponent<Kelvane::Drones::DronesPool>(); }
  int Free() const { return Pool().FreeDronesAmount(); }
  int Living() const {
    int n = 0;
    for (const Drone* d : controller->Drones()) n += d->IsDisabled() ? 0 : 1;
    return n;
  }
  // Bolts handed out and not yet flying: the ones of the volley fired this frame.
  int BoltsLeavingNow() const {
    int n = 0;
    for (const Kelvane::Projectiles::Projectile* p : bolts->Projectiles())
      n += p->Object().ActiveSelf() && !p->IsActive() ? 1 : 0;
    return n;
  }
  // Moves an enemy to `offset` from the player and lets the volume notice it.
  void Bring(int enemy, Vector3 offset) {
    enemies[static_cast<size_t>(enemy)]->GetTransform().SetPosition(START + offset);
    app.RunFrames(2);
  }
  void SendAway(int enemy) {
    enemies[static_cast<size_t>(enemy)]->GetTransform().SetPosition(AWAY +
                                                                    Vector3{static_cast<float>(enemy) * 2, 0, 0});
    app.RunFrames(2);
  }
  // A drone: the first one free, a later one through a watched advertisement.
  Drone& Grant(bool paid) {
    controller->TrySpawnDrone();
    if (paid) RunThroughAdvertisement();
    return *controller->Drones().back();
  }
  void RunThroughAdvertisement() { test_support::RunThroughAdvertisement(app); }
  std::vector<std::string> Shows() const { return timeline; }

  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> timeline;
  std::vector<Hit> hits;
  PlayerDronesController* controller = nullptr;
  Kelvane::Drones::DronesTargetFinder* finder = nullptr;
  Kelvane::Projectiles::ProjectilesPool* bolts = nullptr;
  engine::CharacterMover* mover = nullptr;
  Kelvane::CharacterInfo* info = nullptr;
  PlayerHealth* playerHealth = nullptr;
  std::vector<Health*> enemies;
  int spawnedEvents = 0;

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
    group.clones = 0;
    group.drones = options.drones;
    group.droneDetectionRadius = RADIUS;
    const test_support::GroupPlayer player = test_support::BuildGroupPlayer(s, START, group, false);
    mover = player.mover;
    info = player.info;
    playerHealth = player.health;
    controller = player.group.drones;
    finder = player.group.targetFinder;
    bolts = &content::BuildProjectilesPool(s, 4);

    for (int i = 0; i < options.enemies; ++i) {
      engine::GameObject& o = s.CreateObject("Enemy " + std::to_string(i + 1));
      o.SetLayer(content::Layers::ENEMY);
      o.GetTransform().SetPosition(AWAY + Vector3{static_cast<float>(i) * 2, 0, 0});
      o.AddComponent<engine::SphereCollider>(0.5f).SetCenter({0, 0.5f, 0});
      auto& enemyInfo = o.AddComponent<Kelvane::CharacterInfo>();
      enemyInfo.SetCharacterName(o.Name());
      auto& health = o.AddComponent<Health>();
      enemies.push_back(&health);
    }
  }
};

}  // namespace drones_test
