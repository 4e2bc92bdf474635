// Trigger reports are settled for the whole step before any is delivered, and go out in the order
// of the colliders' creation serials, whatever the handlers do to the objects meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Runs an action when its object's trigger is entered.
class OnEntered : public engine::Component {
 public:
  explicit OnEntered(std::function<void(engine::Collider&)> action) : _action(std::move(action)) {}

 protected:
  void TriggerEntered(engine::Collider& other) override { _action(other); }

 private:
  std::function<void(engine::Collider&)> _action;
};

class TriggerDeliveryTest : public PhysicsFixture {
 public:
  engine::BoxCollider& Zone(const std::string& name, Vector3 center) {
    engine::BoxCollider& zone = Box(name, center, {2, 2, 2}, 0, true);
    zone.Object().AddComponent<TriggerRecorder>(&log);
    return zone;
  }
  // A ball of radius 0.5 on a kinematic body: it stays where it is put.
  GameObject& Ball(const std::string& name, Vector3 center) {
    GameObject& ball = Object(name, center);
    ball.AddComponent<engine::SphereCollider>(0.5f);
    ball.AddComponent<engine::RigidBody>().SetKinematic(true);
    ball.AddComponent<TriggerRecorder>(&log);
    return ball;
  }
  void Step() { World().PhysicsStep(engine::Time::FIXED_DELTA_TIME); }

  std::vector<std::string> log;
  engine::Handle<GameObject> two;
};

TEST_F(TriggerDeliveryTest, PairsOfOneStepAreReportedInCreationOrderLeavesFirst) {
  // Created in an order unlike their names and places, so neither can pass for the key.
  Zone("East", {10, 0, 0});
  GameObject& c = Ball("C", {10, 0, 0.5f});
  GameObject& a = Ball("A", {0, 0, 0});
  Zone("West", {0, 0, 0});
  GameObject& b = Ball("B", {10, 0, -0.5f});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"East+C", "C+East", "East+B", "B+East", "A+West", "West+A"}));

  // One ball leaves each zone and one arrives in each, in the same step.
  log.clear();
  c.GetTransform().SetPosition({0, 0, 0.5f});
  a.GetTransform().SetPosition({10, 0, 0});
  b.GetTransform().SetPosition({50, 0, 0});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"East-C", "C-East", "East-B", "B-East", "A-West", "West-A",  //
                                           "East+A", "A+East", "C+West", "West+C"}));
}

TEST_F(TriggerDeliveryTest, HandlersThatChangeTheWorldDoNotDisturbTheStepsOtherReports) {
  struct Case {
    const char* name;
    std::function<void(TriggerDeliveryTest&, engine::Collider&)> action;
    std::vector<std::string> step;   // reports of the step both balls arrive in
    std::vector<std::string> after;  // reports of the frames after it
  };
  const Case cases[] = {
      {"destroys the ball at the frame's end",
       [](TriggerDeliveryTest&, engine::Collider& other) { other.Object().Destroy(); },
       {"Zone+One", "One+Zone", "Zone+Two", "Two+Zone"},
       {"Zone-One", "Zone-Two"}},
      {"moves the ball away",
       [](TriggerDeliveryTest&, engine::Collider& other) {
         other.GetTransform().SetPosition({0, 50, 0});
       },
       {"Zone+One", "One+Zone", "Zone+Two", "Two+Zone"},
       {"Zone-One", "One-Zone", "Zone-Two", "Two-Zone"}},
      {"switches the ball's collider off",
       [](TriggerDeliveryTest&, engine::Collider& other) { other.SetEnabled(false); },
       {"Zone+One", "One+Zone", "Zone+Two", "Two+Zone"},
       {"Zone-One", "One-Zone", "Zone-Two", "Two-Zone"}},
      {"switches the other ball's collider off first",
       [](TriggerDeliveryTest& t, engine::Collider& other) {
         if (other.Object().Name() == "One") t.two.Get()->GetComponent<engine::SphereCollider>()->SetEnabled(false);
       },
       {"Zone+One", "One+Zone"},  // Two never entered, so it never leaves
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::BoxCollider& zone = Zone("Zone", {0, 0, 0});
    zone.Object().AddComponent<OnEntered>([this, &c](engine::Collider& other) { c.action(*this, other); });
    const engine::Handle<GameObject> objects[] = {engine::Handle<GameObject>(&zone.Object()),
                                                  engine::Handle<GameObject>(&Ball("One", {0, 0, 0.5f})),
                                                  engine::Handle<GameObject>(&Ball("Two", {0, 0, -0.5f}))};
    two = objects[2];
    log.clear();
    Step();
    EXPECT_EQ(log, c.step);
    log.clear();
    Frames(3);
    EXPECT_EQ(log, c.after);
    // Clean slate for the next case; the zone's own destruction may tell the balls.
    for (const auto& o : objects)
      if (GameObject* live = o.Get()) live->Destroy();
    Frames(1);
    EXPECT_TRUE(World().TriggerPairs().empty());
  }
}

TEST_F(TriggerDeliveryTest, AFastBallThroughAThinZoneInOneStepEntersThenLeavesAtTheNext) {
  engine::BoxCollider& zone = Zone("Zone", {0, 0, 0});
  zone.Object().GetTransform().SetLocalScale({0.1f, 1, 1});  // 0.2 thick
  GameObject& ball = Object("Ball", {-1, 0, 0});
  ball.AddComponent<engine::SphereCollider>(0.05f);
  ball.AddComponent<engine::RigidBody>().SetVelocity({100, 0, 0});  // 2 units per step
  ball.AddComponent<TriggerRecorder>(&log);
  Step();  // from x = -1 to x = 1: in and out again within the step
  EXPECT_EQ(log, (std::vector<std::string>{"Zone+Ball", "Ball+Zone"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone-Ball", "Ball-Zone"}));
  log.clear();
  Step();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace physics_test
