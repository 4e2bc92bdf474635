#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/combat/fighter_parts.h"
#include "content/layers.h"
#include "content/player/costumes.h"
#include "content/scenes/environment.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/audio_source.h"
#include "engine/services/simulated_services.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health_view.h"
#include "game/gates/stay_in_reward_zone_timer.h"
#include "game/player/costume.h"
#include "game/player/player_attacker.h"
#include "game/player/player_audio_effects.h"
#include "game/player/player_costume_holder.h"
#include "game/services/ad_manager.h"
#include "game/weapons/weapon_finder.h"
#include "tests/support/quick_ads.h"
#include "tests/support/standing_target.h"

namespace weapons_test {

// What an owner (player, bot, clone) does for its attacker: at creation it puts on the default
// costume and hands the attacker the costume's animator, its identity and its sounds, then hangs
// the weapons on the costume; a costume change deprives, replaces, re-initializes and re-equips.
class TestOwner : public engine::Component {
 public:
  Kelvane::Player::PlayerAttacker* attacker = nullptr;
  Kelvane::Player::PlayerCostumeHolder* costumes = nullptr;

  void ChangeCostume(const Kelvane::Player::CostumeTemplate* costume) {
    attacker->DepriveWeapons();
    costumes->SpawnCostume(costume);
    Wear();
  }
  Kelvane::Player::Costume& Worn() const { return *costumes->CurrentCostume(); }

 protected:
  void Created() override {
    attacker = GetComponent<Kelvane::Player::PlayerAttacker>();
    costumes = GetComponent<Kelvane::Player::PlayerCostumeHolder>();
    costumes->SpawnDefaultCostume();
    Wear();
  }

 private:
  void Wear() {
    Kelvane::Player::Costume& costume = Worn();
    attacker->Initialize(costume.Animator(), GetComponent<Kelvane::CharacterInfo>(),
                         GetComponent<Kelvane::Player::PlayerAudioEffects>());
    attacker->EquipWeapons(costume.PistolParent(), costume.AssaultRifleParent(), costume.FlamethrowerParent());
  }
};

struct FighterOptions {
  bool isMain = true;
  bool withFinder = true;
  // The player's reward-zone timer, which makes paid pick-ups ready.
  bool withStayTimer = false;
  bool withAudio = false;
};

// A fighter as the player, a bot or a clone carries its weapons: a capsule body on the player
// layer (moved by setting its position), an identity, the default costume and everything
// EquipFighterWeapons gives, owned by a TestOwner.
inline TestOwner& BuildFighter(engine::Scene& scene, const char* name, engine::Vector3 position,
                               const FighterOptions& options = {}) {
  engine::GameObject& o = scene.CreateObject(name);
  o.SetLayer(content::Layers::PLAYER);
  o.GetTransform().SetPosition(position);
  o.AddComponent<engine::RigidBody>().SetKinematic(true);
  auto& body = o.AddComponent<engine::CapsuleCollider>();
  body.SetRadius(0.35f);
  body.SetHeight(1.8f);
  body.SetCenter({0, 0.9f, 0});
  auto& info = o.AddComponent<Kelvane::CharacterInfo>();
  info.SetCharacterName(name);
  info.SetIsMain(options.isMain);
  o.AddComponent<Kelvane::Player::PlayerCostumeHolder>().SetDefaultCostume(&content::DefaultCostume());
  if (options.withAudio) {
    o.AddComponent<engine::AudioSource>();
    o.AddComponent<Kelvane::Player::PlayerAudioEffects>().SetShootSounds({{"shot", 1}});
  }
  if (options.withStayTimer) o.AddComponent<Kelvane::Gates::StayInRewardZoneTimer>();
  content::FighterWeaponsSettings settings;
  settings.withFinder = options.withFinder;
  content::EquipFighterWeapons(o, settings);
  return o.AddComponent<TestOwner>();
}

using Target = test_support::StandingTarget;

inline Target BuildTarget(engine::Scene& scene, const char* name, engine::Vector3 position, float health = 100) {
  return test_support::BuildStandingTarget(scene, name, position, health);
}

// Brings a target built in the scene to life, as its owner would.
inline void Revive(const Target& t) {
  t.health->Initialize(*t.info);
  t.health->Reset();
}

// A running application at 64 frames a second (a frame is exactly 1/64 s, so intervals add up
// without rounding) with one level (build index 1): a floor and what the test builds on it.
class WeaponsWorld {
 public:
  static constexpr int FPS = 64;
  static constexpr float FRAME = 1.0f / FPS;

  explicit WeaponsWorld(std::function<void(engine::Scene&)> build, uint64_t seed = 1)
      : app(engine::Application::Settings{seed, FPS}) {
    content::Layers::Install(app);
    app.Scenes().Register(1, "WeaponsTest", [build](engine::Scene& scene) {
      content::BuildWalledFloor(scene, 60, 3);
      if (build) build(scene);
    });
    app.LoadSceneNow(1);
  }

  // The ad front on the simulated ad service, loaded as start-up leaves it.
  void InstallAds(double rewardedFill = 1, double interstitialFill = 0,
                  engine::AdViewer viewer = engine::AdViewer::Watch) {
    services = engine::SimulatedServices::Install(app, test_support::QuickAds(rewardedFill, interstitialFill, viewer));
    test_support::StartAdFront(app, services);
  }
  // The placements of the rewarded advertisements started ("rv_started" events).
  std::vector<std::string> RewardedPlacements() const {
    std::vector<std::string> out;
    if (!services.analytics) return out;
    for (const auto& e : services.analytics->Received())
      if (e.name == "rv_started")
        for (const auto& [key, value] : e.parameters)
          if (key == "placement") out.push_back(std::get<std::string>(value));
    return out;
  }
  // Runs frames while an advertisement freezes the game, then one more.
  void RunThroughAdvertisement() { test_support::RunThroughAdvertisement(app); }

  // Runs frames until `done` holds; true if it did.
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      app.RunFrames(1);
    }
    return done();
  }
  double Now() { return app.GetTime().LevelTime(); }
  engine::Scene& Scene() { return app.ActiveScene(); }

  engine::Application app;
  engine::SimulatedServices services;
};

}  // namespace weapons_test
