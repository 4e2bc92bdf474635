#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/bots/bot_template.h"
#include "content/combat/fighter_parts.h"
#include "content/layers.h"
#include "content/scenes/environment.h"
#include "content/weapons/weapon_pick_ups.h"
#include "content/zones/costume_zones.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"
#include "game/core/scene_installer.h"
#include "game/enemies/enemies_holder.h"
#include "game/player/costume_giver.h"
#include "game/player/fake/fake_player.h"
#include "game/player/fake/fake_player_mover.h"
#include "game/player/fake/player_costumes_givers_holder.h"
#include "game/player/player_attacker.h"
#include "game/player/player_costume_holder.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapons_holder.h"
#include "tests/support/standing_target.h"

namespace bots_test {

using Kelvane::Player::Fake::FakePlayer;
using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponType;

inline engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Distance(Flat(a), Flat(b)); }

// A fighter for bots to hunt: it stands where it is put, with an EnemyHealth and a hit box.
struct Target : test_support::StandingTarget {
  engine::GameObject& Object() const { return info->Object(); }
  engine::Vector3 Position() const { return Object().GetTransform().Position(); }
  void MoveTo(engine::Vector3 p) const { Object().GetTransform().SetPosition(p); }
  void Revive() const { health->Reset(); }
};

// A bot built from the content template, with its parts at hand.
struct Bot {
  FakePlayer* brain = nullptr;
  Kelvane::Player::PlayerAttacker* attacker = nullptr;
  Kelvane::Player::Fake::FakePlayerMover* mover = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  Kelvane::EnemyHealth* health = nullptr;
  Kelvane::Player::PlayerCostumeHolder* costumes = nullptr;

  engine::GameObject& Object() const { return brain->Object(); }
  engine::Vector3 Position() const { return Object().GetTransform().Position(); }
  const std::string& Name() const { return Object().Name(); }
  // Hands it its own model of that kind with `rounds` rounds, as a found weapon would, without a
  // pick-up on the map.
  Weapon& Arm(WeaponType type, int rounds = 1000) const {
    Weapon* model = attacker->ModelOf(type);
    model->SetStartAmoCount(rounds);
    attacker->TrySetNewWeapon(model, false);
    return *model;
  }
  // A killing hit by someone standing nowhere near.
  void Kill(const Kelvane::CharacterInfo& killer) const { health->TryTakeDamage(killer, 100000); }
};

// A running application (60 frames a second unless asked) with a walled, walkable floor of 60
// units centred at the origin and what the test builds on it. The bots it adds share one list of
// costume zones, one weapons holder and one enemies holder, filled by the other helpers.
class BotsWorld {
 public:
  using Builder = std::function<void(engine::Scene&, BotsWorld&)>;
  static constexpr float FLOOR = 60;

  explicit BotsWorld(const Builder& build, int framesPerSecond = 60, uint64_t seed = 1)
      : app(engine::Application::Settings{seed, framesPerSecond}) {
    content::Layers::Install(app);
    app.Scenes().Register(2, "BotsTest", [this, build](engine::Scene& scene) {
      content::BuildWalledFloor(scene, FLOOR, 3);
      camera = content::BuildMainCamera(scene, {0, 20, -35}, {0, 0, 0}).GetComponent<engine::Camera>();
      zones = &scene.CreateObject("Zones").AddComponent<Kelvane::Player::PlayerCostumesGiversHolder>();
      weapons = &scene.CreateObject("Weapons").AddComponent<Kelvane::Weapons::WeaponsHolder>();
      enemies = &scene.CreateObject("Enemies").AddComponent<Kelvane::Enemies::EnemiesHolder>();
      dealer = &scene.CreateObject("Dealer").AddComponent<Kelvane::CharacterInfo>();
      dealer->SetCharacterName("Dealer");
      if (build) build(scene, *this);
      scene.CreateObject("SceneInstaller").AddComponent<SceneInstaller>().SetMainCamera(camera);
    });
    app.LoadSceneNow(2);
    for (const Target& t : targets) {
      t.health->Initialize(*t.info);
      t.health->Reset();
    }
  }

  // A costume zone of that kind standing at `at`, listed for the bots.
  Kelvane::Player::CostumeGiver& AddZone(engine::Scene& scene, content::CostumeZoneKind kind, engine::Vector3 at) {
    engine::GameObject& zone =
        scene.Instantiate(content::CostumeZoneTemplate(kind), at, engine::Quaternion::Identity());
    auto* giver = zone.GetComponent<Kelvane::Player::CostumeGiver>();
    zones->AddCostumeGiver(giver);
    return *giver;
  }
  // A free pick-up, listed in the weapons holder unless asked not to.
  Weapon& AddPickUp(engine::Scene& scene, WeaponType type, engine::Vector3 at, bool listed = true) {
    Weapon& weapon = content::BuildWeaponPickUp(scene, {type, true, false}, at);
    if (listed) weapons->AddWeapon(&weapon);
    return weapon;
  }
  // A standing fighter listed as an enemy, brought to life once the level has loaded.
  Target AddTarget(engine::Scene& scene, const char* name, engine::Vector3 at, float health = 100000) {
    const Target t{test_support::BuildStandingTarget(scene, name, at, health)};
    enemies->AddEnemy(t.health);
    targets.push_back(t);
    return t;
  }
  Bot AddBot(engine::Scene& scene, const content::BotPlacement& placement) {
    Bot b;
    b.brain = &content::BuildBot(scene, placement, {zones, weapons, enemies});
    b.attacker = b.brain->GetComponent<Kelvane::Player::PlayerAttacker>();
    b.mover = b.brain->GetComponent<Kelvane::Player::Fake::FakePlayerMover>();
    b.agent = b.brain->GetComponent<engine::NavMeshAgent>();
    b.health = b.brain->GetComponent<Kelvane::EnemyHealth>();
    b.costumes = b.brain->GetComponent<Kelvane::Player::PlayerCostumeHolder>();
    return b;
  }
  // A bot standing in a free costume zone of its own, so it is dressed before its brain is on.
  Bot AddDressedBot(engine::Scene& scene, content::BotPlacement placement) {
    AddZone(scene, content::CostumeZoneKind::Free, placement.position);
    return AddBot(scene, placement);
  }

  // Runs frames until `done` holds (at most `limit`); true if it did.
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      app.RunFrames(1);
    }
    return done();
  }
  double Now() { return app.GetTime().LevelTime(); }
  int64_t Frame() { return app.GetTime().FrameCount(); }

  engine::Application app;
  engine::Camera* camera = nullptr;
  Kelvane::Player::PlayerCostumesGiversHolder* zones = nullptr;
  Kelvane::Weapons::WeaponsHolder* weapons = nullptr;
  Kelvane::Enemies::EnemiesHolder* enemies = nullptr;
  // Named as the killer of bots the tests kill.
  Kelvane::CharacterInfo* dealer = nullptr;
  std::vector<Target> targets;
};

// A placement: a normal bot, or a flag invader roaming `roamRadius` round its own start.
inline content::BotPlacement Placement(const char* name, engine::Vector3 at, bool isFlagInvader = false,
                                       float roamRadius = 10) {
  content::BotPlacement p;
  p.name = name;
  p.team = isFlagInvader ? Kelvane::FlagColor::Red : Kelvane::FlagColor::Gray;
  p.isFlagInvader = isFlagInvader;
  p.position = at;
  p.roamCenter = isFlagInvader ? at : engine::Vector3{};
  p.roamRadius = roamRadius;
  return p;
}

}  // namespace bots_test
