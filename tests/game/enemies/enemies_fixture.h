#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/combat/fighter_parts.h"
#include "content/enemies/enemy_spawners.h"
#include "content/enemies/enemy_template.h"
#include "content/layers.h"
#include "content/scenes/environment.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/character_info.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health.h"
#include "game/combat/player_health.h"
#include "game/core/scene_installer.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_attacker.h"
#include "game/enemies/enemy_mover.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_target_finder.h"

namespace enemies_test {

// A fighter for enemies to shoot: a character mover on the player layer (so volumes report it),
// its identity and a PlayerHealth of 100 with its bar, introduced and full.
struct Fighter {
  Kelvane::CharacterInfo* info = nullptr;
  PlayerHealth* health = nullptr;
  engine::CharacterMover* mover = nullptr;

  engine::GameObject& Object() const { return info->Object(); }
  // A teleport; volumes see it at the next physics step.
  void MoveTo(engine::Vector3 position) const { mover->SetPosition(position); }
};

// A running application with a walled, walkable floor of 40 units centred at the origin (its
// navigation mesh built at load), a main camera bound by the scene's installer, and whatever the
// test adds. Index 2: kills by the player would pay, but no test here has the player kill.
class EnemyLevel {
 public:
  using Builder = std::function<void(engine::Scene&, EnemyLevel&)>;

  // `framesPerSecond` sets the fixed frame time of the run (1 / 60 s by default).
  explicit EnemyLevel(const Builder& build, int framesPerSecond = 60)
      : app(engine::Application::Settings{1, framesPerSecond}) {
    content::Layers::Install(app);
    app.Scenes().Register(2, "EnemiesTest", [this, build](engine::Scene& scene) {
      content::BuildWalledFloor(scene, 40, 3);
      camera = content::BuildMainCamera(scene, {0, 12, -25}, {0, 0, 0}).GetComponent<engine::Camera>();
      if (build) build(scene, *this);
      scene.CreateObject("SceneInstaller").AddComponent<SceneInstaller>().SetMainCamera(camera);
    });
    app.LoadSceneNow(2);
    for (const Fighter& f : _fighters) f.health->Initialize(*f.info);
  }

  // Introduced (full health) once the level has loaded.
  Fighter AddFighter(engine::Scene& scene, const char* name, engine::Vector3 position) {
    Fighter f;
    engine::GameObject& object = scene.CreateObject(name);
    object.SetLayer(content::Layers::PLAYER);
    object.GetTransform().SetPosition(position);
    f.mover = &object.AddComponent<engine::CharacterMover>();
    f.mover->SetRadius(0.35f);
    f.mover->SetHeight(1.8f);
    f.mover->SetCenter({0, 0.9f, 0});
    f.info = &object.AddComponent<Kelvane::CharacterInfo>();
    f.info->SetCharacterName(name);
    f.health = &object.AddComponent<PlayerHealth>();
    f.health->SetView(&content::BuildHealthBar(object, 2.2f));
    _fighters.push_back(f);
    return f;
  }

  // An identity that deals damage in tests without standing anywhere near.
  static Kelvane::CharacterInfo& AddDealer(engine::Scene& scene, const char* name) {
    auto& info = scene.CreateObject(name).AddComponent<Kelvane::CharacterInfo>();
    info.SetCharacterName(name);
    return info;
  }

  // One spawner "Spawner" holding one enemy per position, patrolling round `centre`.
  static content::EnemiesRig AddSpawner(engine::Scene& scene, std::vector<engine::Vector3> positions,
                                        engine::Vector3 centre, float radius = 6.0f) {
    return content::BuildEnemySpawners(scene, {{"Spawner", centre, centre, radius, std::move(positions)}});
  }

  double Now() { return app.GetTime().LevelTime(); }

  engine::Application app;
  engine::Camera* camera = nullptr;

 private:
  std::vector<Fighter> _fighters;
};

inline engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Distance(Flat(a), Flat(b)); }

inline Kelvane::Enemies::EnemyTargetFinder& FinderOf(Kelvane::Enemies::Enemy& enemy) {
  return *enemy.GetAttacker()->TargetFinder();
}

// Every health the finder lists, by the owner's name, in list order.
inline std::vector<std::string> TargetNames(Kelvane::Enemies::Enemy& enemy) {
  std::vector<std::string> names;
  for (Health* h : FinderOf(enemy).Targets()) names.push_back(h->Object().Name());
  return names;
}

}  // namespace enemies_test
