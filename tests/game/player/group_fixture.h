#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "content/feedback/group_parts.h"
#include "content/layers.h"
#include "content/scenes/environment.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/image.h"
#include "game/player/group_member_destination_holder.h"
#include "game/player/player_group_controller.h"
#include "game/player/player_group_member.h"
#include "game/player/player_group_member_timer_view.h"

namespace group_test {

using engine::Vector3;
using Kelvane::Player::PlayerGroupMember;

// The smallest concrete member: it does not fight.
class TestMember : public PlayerGroupMember {
 public:
  void StartAttack() override {}
  void StopAttack() override {}
  engine::NavMeshAgent* GetAgent() const { return Agent; }
};

// A group controller as the clones and drones controllers are built on the base: a pool in list
// order, members handed out at the controller's position, removed 1 s after their life ran out,
// sent to their places at a fixed speed whenever the controller has moved.
class TestGroupController : public Kelvane::Player::PlayerGroupController {
 public:
  static constexpr float SPEED = 6.0f;

  std::vector<TestMember*> clones;   // every pooled member, scene-set
  std::deque<TestMember*> pool;      // the free ones
  std::vector<TestMember*> members;  // living and dying, in the order handed out
  int moves = 0;                     // frame steps that handed out places

  void Initialize() {
    DetachGroupMembersParent();
    DestinationHolder()->InitializeMembersDestinations(static_cast<int>(clones.size()));
    for (TestMember* m : clones) {
      pool.push_back(m);
      m->Initialize();
    }
  }
  // Hands out up to `count` free members; returns them.
  std::vector<TestMember*> Grant(int count) {
    std::vector<TestMember*> granted;
    for (int i = 0; i < count && !pool.empty(); ++i) {
      TestMember* m = pool.front();
      pool.pop_front();
      m->OnAutoKill.Add(this, &TestGroupController::RemoveAndDisable);
      m->Enable(GetTransform().Position());
      members.push_back(m);
      granted.push_back(m);
    }
    return granted;
  }
  void KillAll(bool withDeathScene) {
    KillMembers(members, withDeathScene, [this](TestMember& m) { Remove(m); });
  }
  bool Listed(const TestMember* m) const { return std::find(members.begin(), members.end(), m) != members.end(); }
  bool Pooled(const TestMember* m) const { return std::find(pool.begin(), pool.end(), m) != pool.end(); }

 protected:
  void FrameStep() override {
    if (!members.empty() && IsMovedSinceLastFrame()) {
      MoveMembersToPlaces(members, SPEED);
      ++moves;
    }
    RememberFramePosition();
  }

 private:
  void Remove(TestMember& m) {
    std::erase(members, &m);
    m.OnAutoKill.Remove(this, &TestGroupController::RemoveAndDisable);
    pool.push_back(&m);
  }
  void RemoveAndDisable(PlayerGroupMember& member) {
    auto& m = static_cast<TestMember&>(member);
    std::erase(members, &m);
    m.OnAutoKill.Remove(this, &TestGroupController::RemoveAndDisable);
    m.Disable();
    pool.push_back(&m);
  }
};

// A walled floor with its navigation mesh, and a "Player" object carrying the group controller,
// its ring and the parent of `poolSize` members placed in the scene, the controller started.
// Table cases build one world each.
class GroupWorld {
 public:
  static constexpr Vector3 START{0, 0, -5};

  explicit GroupWorld(int poolSize, float lifeTime = 30.0f) {
    content::Layers::Install(app);
    app.Scenes().Register(1, "Group", [this, poolSize, lifeTime](engine::Scene& s) {
      content::BuildWalledFloor(s, 40, 3);
      engine::GameObject& player = s.CreateObject("Player");
      player.GetTransform().SetPosition(START);
      controller = &player.AddComponent<TestGroupController>();
      content::AddDestinationRing(*controller, {3, 4, 360});
      engine::Transform& parent = content::BuildGroupMembersParent(*controller, "Members");
      for (int i = 0; i < poolSize; ++i) {
        engine::GameObject& o = s.CreateObject("Member", &parent);
        o.SetLayer(content::Layers::PLAYER_GROUP);
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        agent.SetRadius(0.3f);
        agent.SetAcceleration(40);
        content::BuildGroupMemberTimer(o, 2.0f);
        auto& m = o.AddComponent<TestMember>();
        m.SetTimeToAutoDie(lifeTime);
        controller->clones.push_back(&m);
      }
    });
    app.LoadSceneNow(1);
    controller->Initialize();
    app.RunFrames(1);
  }

  static engine::Image* TimerImage(const TestMember& m) {
    return m.GetComponent<Kelvane::Player::PlayerGroupMemberTimerView>()->TimerImage();
  }
  const std::vector<Vector3>& Places() const { return controller->DestinationHolder()->GetMembersDestinations(); }
  static Vector3 Where(const TestMember& m) { return m.GetTransform().Position(); }
  static float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
  double Now() { return app.GetTime().LevelTime(); }
  // Walks the player by `step` per frame for `frames` frames.
  void Walk(Vector3 step, int frames) {
    for (int i = 0; i < frames; ++i) {
      controller->GetTransform().Translate(step);
      app.RunFrames(1);
    }
  }

  engine::Application app;
  TestGroupController* controller = nullptr;
};

}  // namespace group_test
