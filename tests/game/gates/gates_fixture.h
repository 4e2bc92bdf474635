#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/gates/gates.h"
#include "content/layers.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/ui/rect_mask.h"
#include "game/gates/gate.h"
#include "game/gates/gates_ad_view_enabler.h"
#include "game/gates/i_drone_spawner.h"
#include "game/gates/i_invisibility.h"
#include "game/gates/i_player_clones_creator.h"
#include "game/gates/i_speed_upable.h"
#include "game/gates/stay_in_reward_zone_timer.h"
#include "tests/support/run_until.h"

namespace gates_test {

using content::GateKind;
using content::GateSettings;
using engine::Vector3;
using Kelvane::Gates::Gate;

inline constexpr double FRAME = 1.0 / 60;

// One call a stand-in receiver got: what, with which value, at which level time.
struct Call {
  std::string what;
  int value;
  double t;
};

// Free the first time per kind, paid afterwards, as the clones controller is: a paid request
// raises OnCloneCreating (the moment before its advertisement would be asked for).
class StandInClonesCreator : public engine::Component, public Kelvane::Player::Clone::IPlayerClonesCreator {
 public:
  std::vector<Call> calls;
  int paidRequests = 0;

  engine::EventSink<> OnCloneCreating() override { return _onCloneCreating; }
  void AddClones(int clonesCount) override { Grant("add", clonesCount, _isFirstAddingClones); }
  void MultiplyClones(int multiplier) override { Grant("multiply", multiplier, _isFirstMultiplingClones); }
  // The event alone, as the creator raises it when a paid grant finds no free clone.
  void RaiseOnCloneCreating() { _onCloneCreating.Raise(); }
  // A paid request as another gate of the same kind would make it.
  void RaisePaidRequest() {
    ++paidRequests;
    _onCloneCreating.Raise();
  }

 private:
  void Grant(const char* what, int value, bool& isFirst) {
    calls.push_back({what, value, App().GetTime().LevelTime()});
    if (!isFirst) RaisePaidRequest();
    isFirst = false;
  }

  engine::Event<> _onCloneCreating;
  bool _isFirstAddingClones = true;
  bool _isFirstMultiplingClones = true;
};

// The same for drones: the first is free, later ones raise OnDroneSpawned.
class StandInDroneSpawner : public engine::Component, public Kelvane::Drones::IDroneSpawner {
 public:
  std::vector<Call> calls;
  int paidRequests = 0;

  engine::EventSink<> OnDroneSpawned() override { return _onDroneSpawned; }
  void TrySpawnDrone() override {
    calls.push_back({"drone", 0, App().GetTime().LevelTime()});
    if (!_isFirstDrone) {
      ++paidRequests;
      _onDroneSpawned.Raise();
    }
    _isFirstDrone = false;
  }
  // The event alone, as the spawner raises it when a paid grant finds no free drone.
  void RaiseOnDroneSpawned() { _onDroneSpawned.Raise(); }

 private:
  engine::Event<> _onDroneSpawned;
  bool _isFirstDrone = true;
};

class StandInSpeedUpable : public engine::Component, public Kelvane::Player::ISpeedUpable {
 public:
  std::vector<Call> calls;
  void SpeedUp() override { calls.push_back({"speed up", 0, App().GetTime().LevelTime()}); }
};

class StandInInvisibility : public engine::Component, public Kelvane::Player::IInvisibility {
 public:
  std::vector<Call> calls;
  void TryEnableInvisibility() override { calls.push_back({"invisibility", 0, App().GetTime().LevelTime()}); }
};

// Gates that never cool down, one of each kind, named as the standard row names them.
inline std::vector<GateSettings> GatesWithoutDelay() {
  std::vector<GateSettings> gates = content::StandardGates();
  for (GateSettings& g : gates) g.isHasDelay = false;
  return gates;
}

// A level with a row of gates (content templates) across z = 0 and a walker on the player's
// layer, moved by teleports, that carries a stand-in for every receiver (or none) and, when
// asked, the player's reward-zone timer with its default 5 s stay.
struct LevelOptions {
  bool receivers = true;
  bool timer = false;
};

class GateLevel {
 public:
  explicit GateLevel(std::vector<GateSettings> gates = content::StandardGates(), LevelOptions options = {})
      : _gates(std::move(gates)), _options(options) {
    content::Layers::Install(app);
    app.Scenes().Register(1, "Gates", [this](engine::Scene& scene) { Build(scene); });
    app.LoadSceneNow(1);
    app.RunFrames(2);
  }

  Gate& GateNamed(const std::string& name) {
    Gate* gate = row.Find(name);
    EXPECT_NE(gate, nullptr) << name;
    return *gate;
  }
  template <class T>
  T& GateAs(const std::string& name) {
    T* gate = dynamic_cast<T*>(&GateNamed(name));
    EXPECT_NE(gate, nullptr) << name;
    return *gate;
  }
  double Now() { return app.GetTime().LevelTime(); }
  void Run(double seconds) { test_support::Run(app, seconds); }
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    return test_support::RunUntil(app, done, seconds);
  }
  // Into the gate's opening, `stay` seconds inside, out again and 0.1 s away from it.
  void Pass(const std::string& name, double stay = 0.1) {
    Enter(name);
    Run(stay);
    Leave();
  }
  void Enter(const std::string& name) {
    walker->SetPosition(GateNamed(name).GetTransform().Position());
    Run(0.1);
  }
  void Leave() {
    walker->SetPosition(OUTSIDE);
    Run(0.1);
  }
  // Every receiver call the walker got, in order.
  size_t ReceiverCalls() const {
    if (!clones) return 0;
    return clones->calls.size() + drones->calls.size() + speedUpable->calls.size() + invisibility->calls.size();
  }
  static float TopPadding(const Gate& gate) { return gate.ViewMask()->GetPadding().top; }

  static constexpr Vector3 OUTSIDE{0, 0, -10};
  engine::Application app;
  content::Gates row;
  engine::CharacterMover* walker = nullptr;
  StandInClonesCreator* clones = nullptr;
  StandInDroneSpawner* drones = nullptr;
  StandInSpeedUpable* speedUpable = nullptr;
  StandInInvisibility* invisibility = nullptr;
  Kelvane::Gates::StayInRewardZoneTimer* timer = nullptr;

 private:
  void Build(engine::Scene& scene) {
    engine::GameObject& o = scene.CreateObject("Walker");
    o.SetLayer(content::Layers::PLAYER);
    o.GetTransform().SetPosition(OUTSIDE);
    walker = &o.AddComponent<engine::CharacterMover>();
    walker->SetRadius(0.3f);
    walker->SetHeight(1.8f);
    walker->SetCenter({0, 0.9f, 0});
    if (_options.receivers) {
      clones = &o.AddComponent<StandInClonesCreator>();
      drones = &o.AddComponent<StandInDroneSpawner>();
      speedUpable = &o.AddComponent<StandInSpeedUpable>();
      invisibility = &o.AddComponent<StandInInvisibility>();
    }
    if (_options.timer) timer = &o.AddComponent<Kelvane::Gates::StayInRewardZoneTimer>();
    row = content::BuildGates(scene, {{0, 0, 0}, 0}, _gates);
  }

  std::vector<GateSettings> _gates;
  LevelOptions _options;
};

}  // namespace gates_test
