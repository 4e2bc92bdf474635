#pragma once
#include <string>
#include <vector>

#include "content/combat/fighter_parts.h"
#include "content/combat/pop_ups.h"
#include "content/scenes/environment.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health.h"
#include "game/combat/health_view.h"
#include "game/combat/player_health.h"
#include "game/core/scene_installer.h"
#include "game/popups/pop_up.h"

namespace combat_test {

// A running application with a small level open (build index 1 arena, 2 deathmatch or 3 timed
// level): a main camera bound by the installer, the pop-ups, two damage dealers ("Player", the
// main character, and "Bot"), and three fighters, introduced by their owners and full of health:
// "Target" (a plain Health), "Hero" (a PlayerHealth) and "Enemy" (an EnemyHealth with two hit
// boxes). The log collects the pop-ups shown; tests add what else they watch.
class CombatLevel {
 public:
  explicit CombatLevel(int index = 2) {
    app.Scenes().Register(index, "Combat", [this](engine::Scene& scene) { Build(scene); });
    app.LoadSceneNow(index);
    target->Initialize(*targetInfo);
    hero->Initialize(*heroInfo);
    enemy->Initialize(*enemyInfo);
    enemy->Reset();
    Kelvane::PopUps::PopUp::OnShown().AddListener(
        [this](Kelvane::PopUps::PopUp::Kind kind, int number, engine::Vector3) {
          log.push_back((kind == Kelvane::PopUps::PopUp::Kind::Damage ? "damage pop-up " : "money pop-up ") +
                        std::to_string(number));
        });
  }

 private:
  static Kelvane::CharacterInfo& AddIdentity(engine::Scene& scene, const char* name, bool isMain,
                                             engine::Vector3 position) {
    engine::GameObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    auto& info = object.AddComponent<Kelvane::CharacterInfo>();
    info.SetCharacterName(name);
    info.SetIsMain(isMain);
    return info;
  }

  template <class H>
  static H& AddFighter(engine::Scene& scene, const char* name, engine::Vector3 position,
                       Kelvane::CharacterInfo*& info) {
    info = &AddIdentity(scene, name, false, position);
    auto& health = info->Object().template AddComponent<H>();
    health.SetView(&content::BuildHealthBar(info->Object(), 2.2f));
    return health;
  }

  void Build(engine::Scene& scene) {
    camera = content::BuildMainCamera(scene, {0, 3, -12}, {0, 1, 0}).GetComponent<engine::Camera>();
    scene.CreateObject("SceneInstaller").AddComponent<SceneInstaller>().SetMainCamera(camera);
    content::BuildPopUps(scene, 2);
    player = &AddIdentity(scene, "Player", true, {0, 0, -6});
    bot = &AddIdentity(scene, "Bot", false, {4, 0, -2});
    target = &AddFighter<Health>(scene, "Target", {0, 0, 4}, targetInfo);
    hero = &AddFighter<PlayerHealth>(scene, "Hero", {-4, 0, 0}, heroInfo);
    enemy = &AddFighter<Kelvane::EnemyHealth>(scene, "Enemy", {6, 0, 6}, enemyInfo);
    body = &content::BuildHitBox(enemyInfo->Object(), "EnemyBody", {0, 0.7f, 0}, {0.7f, 1.4f, 0.5f});
    head = &content::BuildHitBox(enemyInfo->Object(), "EnemyHead", {0, 1.6f, 0}, {0.4f, 0.4f, 0.4f});
    enemy->SetDamageables({body, head});
  }

 public:
  static bool BarShown(const Health& health) { return health.View()->Slider()->Object().ActiveInHierarchy(); }
  static float BarValue(const Health& health) { return health.View()->Slider()->Value(); }

  engine::Application app;
  engine::Camera* camera = nullptr;
  Kelvane::CharacterInfo* player = nullptr;
  Kelvane::CharacterInfo* bot = nullptr;
  Kelvane::CharacterInfo* targetInfo = nullptr;
  Kelvane::CharacterInfo* heroInfo = nullptr;
  Kelvane::CharacterInfo* enemyInfo = nullptr;
  Health* target = nullptr;
  PlayerHealth* hero = nullptr;
  Kelvane::EnemyHealth* enemy = nullptr;
  Kelvane::Damageable* body = nullptr;
  Kelvane::Damageable* head = nullptr;
  std::vector<std::string> log;
};

}  // namespace combat_test
