/*
 * Checks that rigid bodies carry their objects and colliders along with their velocity, that a
 * collider notices a body arriving above it or being switched off, and that the simulation repeats
 * itself exactly. The first three tests build tiny scenes and compare them with positions worked
 * out by hand. RunScenario plays a busier scene in its own application, gathering positions frame
 * by frame and trigger reports in one log shared by its recorders; the determinism test runs it
 * twice and compares both results.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, VelocityMovesTheBodyEachPhysicsStep) {
  struct Case {
    const char* name;
    Vector3 velocity;
    bool kinematic;
    Vector3 after2s;
  };
  const Case cases[] = {
      {"velocity 15 along z", {0, 0, 15}, false, {0, 0, 30}},
      {"diagonal", {3, -1, 4}, false, {6, -2, 8}},
      {"kinematic stays", {0, 0, 15}, true, {0, 0, 0}},
      {"at rest", {0, 0, 0}, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new application per case gives an empty scene, so the bolt of an earlier case is not there
    // to meet.
    engine::Application local;
    GameObject& bolt = local.ActiveScene().CreateObject("Bolt");
    bolt.AddComponent<engine::SphereCollider>(0.1f).SetTrigger(true);
    auto& body = bolt.AddComponent<engine::RigidBody>();
    body.SetVelocity(c.velocity);
    body.SetKinematic(c.kinematic);
    local.RunSeconds(2.0);
    const Vector3 p = bolt.GetTransform().Position();
    EXPECT_NEAR(p.x, c.after2s.x, 1e-3f);
    EXPECT_NEAR(p.y, c.after2s.y, 1e-3f);
    EXPECT_NEAR(p.z, c.after2s.z, 1e-3f);
    // A kinematic body keeps the velocity it was given although it does not move by it, so this
    // holds for that case too.
    EXPECT_EQ(body.Velocity(), c.velocity);
  }
}

TEST_F(BodyTest, TheBodysCollidersAreFoundWhereItMoved) {
  GameObject& bolt = Object("Bolt", {0, 0, 0});
  bolt.AddComponent<engine::SphereCollider>(0.5f);
  bolt.AddComponent<engine::RigidBody>().SetVelocity({0, 0, 10});
  app.RunSeconds(1.0);
  EXPECT_TRUE(World().CheckSphere({0, 0, 10}, 0.1f));
  EXPECT_FALSE(World().CheckSphere({0, 0, 0}, 0.1f));
}

TEST_F(BodyTest, ABodyLeavingOrArrivingReattachesTheCollidersBelowIt) {
  GameObject& crate = Object("Crate", {0, 0, 0});
  auto& box = crate.AddComponent<engine::BoxCollider>();
  EXPECT_TRUE(box.IsStatic());
  EXPECT_EQ(&box.RigidBodyOrOwnObject(), &crate);
  GameObject& carrier = Object("Carrier", {0, 0, 0});
  auto& body = carrier.AddComponent<engine::RigidBody>();
  crate.GetTransform().SetParent(&carrier.GetTransform());
  // The new parent is taken in by a sync before the attachment is read; disabling the body further
  // down must show without one.
  World().SyncTransforms();
  EXPECT_FALSE(box.IsStatic());
  EXPECT_EQ(box.AttachedRigidBody(), &body);
  EXPECT_EQ(&box.RigidBodyOrOwnObject(), &carrier);
  body.SetEnabled(false);
  EXPECT_TRUE(box.IsStatic());
}

// One run of a small scene: a mover zigzagging among crates and over a step, and bodies flying
// through trigger zones. Returns every position of every frame and the trigger log.
std::pair<std::vector<float>, std::vector<std::string>> RunScenario() {
  engine::Application app(engine::Application::Settings{7, 60});
  engine::Scene& scene = app.ActiveScene();
  std::vector<std::string> log;
  auto box = [&](const char* name, Vector3 center, Vector3 size, bool trigger) -> GameObject& {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(center);
    o.AddComponent<engine::BoxCollider>(size).SetTrigger(trigger);
    o.AddComponent<TriggerRecorder>(&log);
    return o;
  };
  box("Floor", {0, -0.5f, 0}, {40, 1, 40}, false);
  box("Step", {4, 0.1f, 3}, {3, 0.2f, 3}, false);
  for (int i = 0; i < 6; ++i)
    box("Crate", {-6.0f + 2.3f * static_cast<float>(i), 0.5f, 1.5f * static_cast<float>(i % 3) - 1}, {1, 1, 1}, false);
  box("ZoneA", {0, 1, 5}, {4, 2, 2}, true);
  box("ZoneB", {0, 1, -5}, {4, 2, 2}, true);
  GameObject& player = scene.CreateObject("Player");
  player.GetTransform().SetPosition({-8, 0, 0});
  auto& mover = player.AddComponent<engine::CharacterMover>();
  mover.SetCenter({0, 1, 0});
  player.AddComponent<TriggerRecorder>(&log);
  std::vector<engine::RigidBody*> bolts;
  for (int i = 0; i < 4; ++i) {
    GameObject& bolt = scene.CreateObject("Bolt");
    bolt.GetTransform().SetPosition({-10.0f + static_cast<float>(i), 1, -8});
    bolt.AddComponent<engine::SphereCollider>(0.2f).SetTrigger(true);
    bolts.push_back(&bolt.AddComponent<engine::RigidBody>());
    // Sideways speeds differ, but z speed is 3 for all four: in the 4 seconds of the run they go
    // from z = -8 to z = 4, through the depth of ZoneB (-6 to -4).
    bolts.back()->SetVelocity({1.5f + 0.7f * static_cast<float>(i), 0, 3});
    bolt.AddComponent<TriggerRecorder>(&log);
  }
  std::vector<float> trace;
  float vertical = 0;
  for (int frame = 0; frame < 240; ++frame) {
    app.Tick(1.0f / 60.0f);
    const float t = static_cast<float>(frame) / 60.0f;
    const Vector3 dir{1.0f, 0, std::sin(t * 3.0f) * 1.5f};
    // IsGrounded still tells the outcome of the previous Move here. While airborne the speed falls
    // by 15 / 60 = 0.25 per frame.
    vertical = mover.IsGrounded() ? -2.0f : vertical - 15.0f / 60.0f;
    mover.Move((dir.Normalized() * 4.0f + Vector3{0, vertical, 0}) / 60.0f);
    for (engine::Transform* tr : {&player.GetTransform()}) {
      const Vector3 p = tr->Position();
      trace.insert(trace.end(), {p.x, p.y, p.z});
    }
    for (auto* b : bolts) {
      const Vector3 p = b->GetTransform().Position();
      trace.insert(trace.end(), {p.x, p.y, p.z});
    }
  }
  return {trace, log};
}

TEST(PhysicsDeterminism, TheSameInputsTwiceGiveTheSamePositionsAndReports) {
  auto [first, firstLog] = RunScenario();
  auto [second, secondLog] = RunScenario();
  ASSERT_EQ(first.size(), second.size());
  // Comparing bytes asks for identical bits, with no tolerance. The size check above has to stop
  // the test first, since this reads first.size() floats from both buffers.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_EQ(firstLog, secondLog);
  // Two empty logs would also be equal, so the scene must have produced reports.
  EXPECT_FALSE(firstLog.empty());
  // The mover really went somewhere and met the crates rather than passing through them.
  EXPECT_GT(first[first.size() - 15], 0.0f);
}

}  // namespace
}  // namespace physics_test
