// Counts every heap allocation of this test program (the header replaces the allocation functions).
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Every frame: a ray, a ground check, an overlap into its own buffer and a move.
class Querier : public engine::Component {
 public:
  explicit Querier(engine::CharacterMover* mover) : _mover(mover) {}
  int hits = 0;

 protected:
  void FrameStep() override {
    auto& world = App().GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    if (world.Raycast({0, 5, 0}, {0, -1, 0}, hit)) ++hits;
    if (world.CheckSphere(_mover->GetTransform().Position(), 0.2f)) ++hits;
    hits += static_cast<int>(world.OverlapSphere({0, 0, 0}, 3.0f, _found));
    _direction = _mover->GetTransform().Position().x > 3    ? -1.0f
                 : _mover->GetTransform().Position().x < -3 ? 1.0f
                                                            : _direction;
    _mover->Move({_direction * 0.1f, -0.05f, 0});
  }

 private:
  engine::CharacterMover* _mover;
  std::vector<engine::Collider*> _found;
  float _direction = 1;
};

// Sends its body back and forth through the zone, so that trigger pairs begin and end.
class Shuttle : public engine::Component {
 public:
  explicit Shuttle(engine::RigidBody* body) : _body(body) {}

 protected:
  void PhysicsStep() override {
    const float x = GetTransform().Position().x;
    if (x > 4) _body->SetVelocity({-5, 0, 0});
    if (x < -4) _body->SetVelocity({5, 0, 0});
  }
  void TriggerEntered(engine::Collider&) override { ++entries; }

 public:
  int entries = 0;

 private:
  engine::RigidBody* _body;
};

class QueryAllocationTest : public PhysicsFixture {};

TEST_F(QueryAllocationTest, QueriesMovesAndTriggerReportsAllocateNothingOnceWarm) {
  Floor();
  Box("Crate", {2, 0.5f, 2}, {1, 1, 1});
  Box("Zone", {0, 1, 0}, {2, 2, 2}, 0, true);
  engine::CharacterMover& mover = Mover({-2, 0, 0});
  GameObject& ball = Object("Ball", {-4, 1, 0});
  ball.AddComponent<engine::SphereCollider>(0.5f);
  auto& body = ball.AddComponent<engine::RigidBody>();
  body.SetVelocity({5, 0, 0});
  auto& shuttle = ball.AddComponent<Shuttle>(&body);
  auto& querier = GetScene().CreateObject("Querier").AddComponent<Querier>(&mover);
  Frames(240);  // two passes through the zone: every buffer has grown
  const long before = allocation_counter::Count();
  const int entriesBefore = shuttle.entries;
  Frames(240);
  EXPECT_EQ(allocation_counter::Count() - before, 0);
  EXPECT_GE(shuttle.entries - entriesBefore, 2);  // the frames did report trigger entries
  EXPECT_GT(querier.hits, 0);
}

}  // namespace
}  // namespace physics_test
