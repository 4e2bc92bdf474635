#pragma once
#include <string>
#include <vector>

#include "content/combat/pop_ups.h"
#include "content/flags/flags.h"
#include "content/layers.h"
#include "content/scenes/environment.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/core/scene_installer.h"
#include "game/match/flag.h"
#include "game/match/flag_color.h"
#include "game/match/flag_invader.h"
#include "game/popups/pop_up.h"

namespace flags_test {

using Kelvane::Flag;
using Kelvane::FlagColor;
using Kelvane::FlagInvader;

// Stands in for the player's clones controller: the flag reads nothing but its clone count.
class StandInClones : public engine::Component {
 public:
  int ClonesCount() const { return count; }
  int count = 0;
};

// A fighter of one team: a moving capsule carrying its health and its FlagInvader.
struct Fighter {
  engine::GameObject* object = nullptr;
  FlagInvader* invader = nullptr;
  Health* health = nullptr;
  Kelvane::CharacterInfo* info = nullptr;
};

// Where fighters stand inside the flag's zone, and well outside it.
inline engine::Vector3 InZone(int i) {
  // Rows of five: column i % 5, row i / 5 (whole rows).
  const int column = i % 5, row = i / 5;
  return {-3.0f + 1.5f * static_cast<float>(column), 0, -2.0f + 2.0f * static_cast<float>(row)};
}
inline constexpr engine::Vector3 OUTSIDE{25, 0, 25};

// A deathmatch-like level (build index 2) with a main camera, the pop-ups, the stand-in clones
// controller and one flag "Flag" at the origin, built by the content, bound to the clones. The
// log collects the flag's events and the pop-ups shown.
class FlagLevel {
 public:
  FlagLevel() {
    content::Layers::Install(app);
    app.Scenes().Register(2, "FlagLevel", [this](engine::Scene& scene) {
      camera = content::BuildMainCamera(scene, {0, 6, -20}, {0, 1, 0}).GetComponent<engine::Camera>();
      scene.CreateObject("SceneInstaller").AddComponent<SceneInstaller>().SetMainCamera(camera);
      content::BuildPopUps(scene, 2);
      clones = &scene.CreateObject("Clones").AddComponent<StandInClones>();
      flag = &content::BuildFlag(scene, "Flag", {0, 0, 0});
      flag->SetClonesController(clones);
    });
    app.LoadSceneNow(2);
    flag->OnPlayerCapturedFlag.AddListener([this] { log.push_back("player captured"); });
    flag->OnPlayerLoseFlag.AddListener([this] { log.push_back("player lost"); });
    flag->OnCaptured.AddListener([this](FlagColor c) { log.push_back("captured " + Name(c)); });
    flag->OnLost.AddListener([this](FlagColor c) { log.push_back("lost " + Name(c)); });
    Kelvane::PopUps::PopUp::OnShown().AddListener(
        [this](Kelvane::PopUps::PopUp::Kind kind, int number, engine::Vector3) {
          log.push_back((kind == Kelvane::PopUps::PopUp::Kind::Money ? "money pop-up " : "damage pop-up ") +
                        std::to_string(number));
        });
  }

  static std::string Name(FlagColor c) {
    switch (c) {
      case FlagColor::Gray: return "gray";
      case FlagColor::Red: return "red";
      case FlagColor::Yellow: return "yellow";
      case FlagColor::Blue: return "blue";
      case FlagColor::DarkBlue: return "dark blue";
    }
    return "?";
  }

  // `invaderFirst` puts the FlagInvader before the collider, so it is marked gone first when
  // the fighter is destroyed.
  Fighter AddFighter(FlagColor color, engine::Vector3 position, bool invaderFirst = false) {
    Fighter f;
    f.object = &app.ActiveScene().CreateObject(Name(color) + " fighter " + std::to_string(++_fighters));
    f.object->SetLayer(content::Layers::ENEMY);
    f.object->GetTransform().SetPosition(position);
    if (invaderFirst) f.invader = &f.object->AddComponent<FlagInvader>();
    f.object->AddComponent<engine::RigidBody>().SetKinematic(true);
    f.object->AddComponent<engine::CapsuleCollider>(0.4f, 1.8f).SetCenter({0, 0.9f, 0});
    f.info = &f.object->AddComponent<Kelvane::CharacterInfo>();
    f.health = &f.object->AddComponent<Health>();
    f.health->Initialize(*f.info);
    if (!invaderFirst) f.invader = &f.object->AddComponent<FlagInvader>();
    f.invader->SetTeamColor(color);
    return f;
  }
  // `count` fighters of `color` in the zone, placed after the `placed` already there.
  std::vector<Fighter> AddTeam(FlagColor color, int count, int& placed) {
    std::vector<Fighter> team;
    team.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) team.push_back(AddFighter(color, InZone(placed++)));
    return team;
  }
  static void MoveTo(const Fighter& f, engine::Vector3 position) { f.object->GetTransform().SetPosition(position); }
  void Kill(const Fighter& f) { f.health->TryTakeDamage(*killer(), 1000); }

  // Runs frames until the next physics step has reported what moved (at most a few frames).
  void Settle() {
    const int64_t start = app.GetTime().FrameCount();
    const double physicsAt = app.GetTime().GameTime();
    while (app.GetTime().GameTime() - physicsAt < engine::Time::FIXED_DELTA_TIME + 1e-6 &&
           app.GetTime().FrameCount() - start < 10)
      app.RunFrames(1);
  }

  engine::GameObject& Find(const char* name) { return *app.ActiveScene().Find(name); }
  engine::Text& Label(const char* name) { return *Find(name).GetComponent<engine::Text>(); }
  std::string ProgressText() { return Label("ProgressText").GetText(); }

  engine::Application app;
  engine::Camera* camera = nullptr;
  StandInClones* clones = nullptr;
  Flag* flag = nullptr;
  std::vector<std::string> log;

 private:
  Kelvane::CharacterInfo* killer() {
    if (!_killer) _killer = &app.ActiveScene().CreateObject("Killer").AddComponent<Kelvane::CharacterInfo>();
    return _killer;
  }
  Kelvane::CharacterInfo* _killer = nullptr;
  int _fighters = 0;
};

}  // namespace flags_test
