/*
 * Exercises how the physics world opens and closes trigger pairs when colliders touch, part, are
 * switched off, change layer or are destroyed. The fixture sets a trigger zone at the origin and a
 * ball to its left, and recorders on both append to one shared log: the listener's name, then +
 * for an entry or - for a leave, then the other object's name. A test changes the world, lets
 * frames or single physics steps run, and compares the log. Pairs are settled at physics steps, so
 * a change usually needs a few frames before its reports can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class TriggerTest : public PhysicsFixture {
 public:
  // A trigger box of 2 units at the origin and a ball of radius 0.5 carried by a rigid body.
  void SetUp() override {
    // The zone's collider is created before the ball's, and reports go out in creation order, so
    // the zone's entry precedes the ball's wherever a test compares the whole log.
    zone = &Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->Object().AddComponent<TriggerRecorder>(&log);
    ballObject = &Object("Ball", {-5, 0, 0});
    ball = &ballObject->AddComponent<engine::SphereCollider>(0.5f);
    body = &ballObject->AddComponent<engine::RigidBody>();
    ballObject->AddComponent<TriggerRecorder>(&log);
  }
  // Matches the whole text, so "Zone+Ball" and "Ball+Zone" are counted apart. It ignores order and
  // other entries; tests that must rule out extra reports check the log's size as well.
  size_t Count(const std::string& entry) const {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
  }

  std::vector<std::string> log;
  // Plain pointers to objects that live in the scene. A test that destroys one of them, or loads
  // another scene, must not use its pointer after that.
  engine::BoxCollider* zone = nullptr;
  GameObject* ballObject = nullptr;
  engine::SphereCollider* ball = nullptr;
  engine::RigidBody* body = nullptr;
};

TEST_F(TriggerTest, EachPassThroughReportsOneEntryAndOneLeave) {
  // Odd passes carry the ball from x = -5 to 5 and even ones carry it back, so the next pass
  // starts outside the zone. At 5 units per second, 120 frames are 2 seconds. The counts
  // accumulate because the log is not cleared between passes: 3 passes of 4 entries give 12.
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    body->SetVelocity({pass % 2 ? 5.0f : -5.0f, 0, 0});
    Frames(120);  // 10 units: through the zone and out again
    EXPECT_EQ(Count("Zone+Ball"), static_cast<size_t>(pass));
    EXPECT_EQ(Count("Ball+Zone"), static_cast<size_t>(pass));
    EXPECT_EQ(Count("Zone-Ball"), static_cast<size_t>(pass));
    EXPECT_EQ(Count("Ball-Zone"), static_cast<size_t>(pass));
  }
  EXPECT_EQ(log.size(), 12u);
}

// The start at -5.05 keeps the step positions 0.05 away from both thresholds, so rounding cannot
// shift the count: step 35 ends at -1.55 and step 36 at -1.45. The step counter runs on through
// both loops, and their limits end the test if no report comes.
TEST_F(TriggerTest, EntryComesAtTheFirstStepOfTouchingAndLeaveAtTheFirstStepApart) {
  // Moving 0.1 per step from x = -5.05, the ball touches the zone (x >= -1.5) after 36 steps
  // and is clear of it (x > 1.5) after 66.
  ballObject->GetTransform().SetPosition({-5.05f, 0, 0});
  body->SetVelocity({5, 0, 0});
  int steps = 0;
  while (log.empty() && steps < 100) {
    World().PhysicsStep(0.02f);
    ++steps;
  }
  EXPECT_EQ(steps, 36);
  EXPECT_NEAR(ballObject->GetTransform().Position().x, -1.45f, 1e-3f);
  log.clear();
  while (log.empty() && steps < 200) {
    World().PhysicsStep(0.02f);
    ++steps;
  }
  EXPECT_EQ(steps, 66);
}

// With a second recorder on both objects, a single entry is logged twice per side. After 60 frames
// the ball has moved 5 units and rests at the zone's centre, so no leave is involved.
TEST_F(TriggerTest, EveryComponentOfBothObjectsHears) {
  zone->Object().AddComponent<TriggerRecorder>(&log);
  ballObject->AddComponent<TriggerRecorder>(&log);
  body->SetVelocity({5, 0, 0});
  Frames(60);
  EXPECT_EQ(Count("Zone+Ball"), 2u);
  EXPECT_EQ(Count("Ball+Zone"), 2u);
}

// The kinematic ball stays at the origin, so only the switch under test can end the pair. Each
// case restores what it changed and waits for the new entry, which leaves the pair open for the
// next case. The side that was switched off or deactivated hears the leave too.
TEST_F(TriggerTest, SwitchingOffOrDeactivatingInsideReportsTheLeave) {
  struct Case {
    const char* name;
    // Plain function pointers, which the lambdas convert to only because they capture nothing; the
    // fixture therefore comes in as an argument.
    void (*leave)(TriggerTest&);
    void (*back)(TriggerTest&);
  };
  const Case cases[] = {
      {"ball collider off", [](TriggerTest& t) { t.ball->SetEnabled(false); },
       [](TriggerTest& t) { t.ball->SetEnabled(true); }},
      {"zone collider off", [](TriggerTest& t) { t.zone->SetEnabled(false); },
       [](TriggerTest& t) { t.zone->SetEnabled(true); }},
      {"ball deactivated", [](TriggerTest& t) { t.ballObject->SetActive(false); },
       [](TriggerTest& t) { t.ballObject->SetActive(true); }},
      {"zone deactivated", [](TriggerTest& t) { t.zone->Object().SetActive(false); },
       [](TriggerTest& t) { t.zone->Object().SetActive(true); }},
  };
  ballObject->GetTransform().SetPosition({0, 0, 0});
  body->SetKinematic(true);
  Frames(3);
  ASSERT_EQ(log, (std::vector<std::string>{"Zone+Ball", "Ball+Zone"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    c.leave(*this);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone-Ball", "Ball-Zone"}));
    log.clear();
    c.back(*this);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone+Ball", "Ball+Zone"}));
  }
}

// No step runs between the two switches, so the next step finds the same pair open as before and
// has neither a leave nor an entry to report.
TEST_F(TriggerTest, OffAndOnAgainBeforeTheNextStepReportsNothing) {
  ballObject->GetTransform().SetPosition({0, 0, 0});
  body->SetKinematic(true);
  Frames(3);
  log.clear();
  ball->SetEnabled(false);
  ball->SetEnabled(true);
  Frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, DestroyingOneSideTellsTheOtherAtOnce) {
  ballObject->GetTransform().SetPosition({0, 0, 0});
  Frames(3);
  log.clear();
  // The destruction is carried out during the following frame. Only the zone hears of it, as the
  // ball's own recorder goes with the ball, and the later frames must not report the same leave
  // again.
  ballObject->Destroy();
  Frames(1);
  EXPECT_EQ(log, std::vector<std::string>{"Zone-Ball"});
  log.clear();
  Frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport) {
  // Removing the body leaves the ball's collider in place as a static one at x = -5, clear of the
  // zone. The rock overlaps the zone from the start, so an empty log shows that overlap alone is
  // not enough.
  body->Destroy();
  Frames(1);
  GameObject& rock = Object("Rock", {0.5f, 0, 0});
  rock.AddComponent<engine::SphereCollider>(1.0f);
  rock.AddComponent<TriggerRecorder>(&log);
  Frames(5);
  EXPECT_TRUE(log.empty());
  // The same rock carried by a kinematic body is a moving collider: now it reports.
  rock.AddComponent<engine::RigidBody>().SetKinematic(true);
  Frames(2);
  EXPECT_EQ(Count("Zone+Rock"), 1u);
  EXPECT_EQ(Count("Rock+Zone"), 1u);
}

TEST_F(TriggerTest, ThePairIsOpenExactlyWhereTheBallOverlapsTheZone) {
  // The ball placed along lines through the zone (upright, then turned), in steps finer than
  // the box's margin: the step's pair agrees with an overlap test at the ball's place.
  const Vector3 directions[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {-0.3f, 0.8f, 0.5f}};
  int steps = 0, open = 0;
  // Two turns times five directions, with about 734 places along each line, make over 7000
  // comparisons. The directions are normalized, so `along` is a distance from the zone's centre.
  for (Vector3 turn : {Vector3{0, 0, 0}, Vector3{20, 35, 0}}) {
    zone->GetTransform().SetRotation(engine::Quaternion::Euler(turn));
    for (Vector3 direction : directions) {
      direction = direction.Normalized();
      for (float along = -2.2f; along <= 2.2f; along += 0.006f) {
        const Vector3 at = direction * along;
        ballObject->GetTransform().SetPosition(at);
        World().PhysicsStep(0.02f);
        // Triggers must be asked for explicitly here, since the zone that is looked for is one.
        const std::vector<engine::Collider*> found =
            World().OverlapSphere(at, 0.5f, engine::ALL_LAYERS, engine::QueryTriggers::Collide);
        const bool overlaps = std::find(found.begin(), found.end(), zone) != found.end();
        ASSERT_EQ(World().TriggerPairs().size(), overlaps ? 1u : 0u) << "at " << at.x << ", " << at.y << ", " << at.z;
        ++steps;
        open += overlaps ? 1 : 0;
      }
    }
  }
  // Guards against a hollow pass: both outcomes, open and closed, must have occurred often enough
  // for the agreement to mean something.
  EXPECT_GT(open, steps / 3);
  EXPECT_LT(open, steps);
}

TEST_F(TriggerTest, AVolumeMadeSolidOrTriggerInPlaceIsHeardOfAtTheNextStep) {
  ballObject->GetTransform().SetPosition({0, 0, 0});
  Frames(2);
  ASSERT_EQ(Count("Zone+Ball"), 1u);
  // Solid, the zone reports nothing more: the pair ends. A trigger again, it begins anew.
  zone->SetTrigger(false);
  Frames(2);
  EXPECT_EQ(Count("Zone-Ball"), 1u);
  zone->SetTrigger(true);
  Frames(2);
  EXPECT_EQ(Count("Zone+Ball"), 2u);
  // The ball made a trigger too: still one trigger in the pair, which stays open.
  ball->SetTrigger(true);
  Frames(2);
  EXPECT_EQ(Count("Zone-Ball"), 1u);
  // Three changes of the pair (entry, leave, entry), each heard by two recorders, make 6 entries;
  // turning the ball into a trigger added none.
  EXPECT_EQ(log.size(), 6u);
}

TEST_F(TriggerTest, LayersThatDoNotTouchNeverReport) {
  engine::PhysicsLayers layers = World().Layers();
  // This edits a local copy of the layer table, which takes effect only when handed back through
  // SetLayers. Once the layers touch again, the ball that was inside all along is reported as a
  // new entry.
  layers.SetCollision(0, 7, false);
  World().SetLayers(layers);
  ballObject->SetLayer(7);
  ballObject->GetTransform().SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_TRUE(log.empty());
  layers.SetCollision(0, 7, true);
  World().SetLayers(layers);
  Frames(2);
  EXPECT_EQ(Count("Zone+Ball"), 1u);
}

TEST_F(TriggerTest, EveryKindOfPairReportsWhenATriggerMeetsAMovingColliderOnALayerItTouches) {
  // Solid and trigger, static and on a body, on layers 0 and 7 (which touch neither each other nor
  // themselves) and 3: all overlapping, each of them new, then still for long.
  body->Destroy();
  zone->Object().Destroy();
  Frames(1);
  log.clear();
  engine::PhysicsLayers layers = World().Layers();
  layers.SetCollision(0, 7, false);
  layers.SetCollision(7, 7, false);
  World().SetLayers(layers);
  struct Kind {
    std::string name;
    int layer;
    bool trigger, moving;
  };
  std::vector<Kind> kinds;
  // Gives 12 kinds, ordered by layer, then trigger, then moving: index 1 is "0SM" and index 3 is
  // "0TM", the two moved further down. The centres span 1.1 units and the radii are 1, so all of
  // them overlap.
  for (int layer : {0, 3, 7})
    for (bool trigger : {false, true})
      for (bool moving : {false, true})
        kinds.push_back({std::to_string(layer) + (trigger ? "T" : "S") + (moving ? "M" : ""), layer, trigger, moving});
  std::vector<GameObject*> objects;
  for (size_t i = 0; i < kinds.size(); ++i) {
    engine::SphereCollider& s =
        Sphere(kinds[i].name, {0.1f * static_cast<float>(i), 0, 0}, 1.0f, kinds[i].layer, kinds[i].trigger);
    if (kinds[i].moving) s.Object().AddComponent<engine::RigidBody>();
    s.Object().AddComponent<TriggerRecorder>(&log);
    objects.push_back(&s.Object());
  }
  // The expected rule, written independently of the world's pair search: "0T" with "0S" gives
  // nothing as neither moves, and "0T" with "7SM" gives nothing as their layers do not touch.
  auto reports = [&](const Kind& a, const Kind& b) {
    return (a.trigger || b.trigger) && (a.moving || b.moving) && layers.Collide(a.layer, b.layer);
  };
  // Each reportable pair once, heard by both sides, with `sign`.
  auto expectPairsOf = [&](size_t only, char sign) {
    size_t expected = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
      for (size_t j = 0; j < kinds.size(); ++j) {
        if (i == j || (only < kinds.size() && i != only && j != only)) continue;
        const size_t want = reports(kinds[i], kinds[j]) ? 1 : 0;
        EXPECT_EQ(Count(kinds[i].name + sign + kinds[j].name), want) << kinds[i].name << sign << kinds[j].name;
        expected += want;
      }
    EXPECT_EQ(log.size(), expected);
    log.clear();
  };
  Frames(2);
  expectPairsOf(kinds.size(), '+');
  Frames(120);
  EXPECT_TRUE(log.empty());
  // Moved away and back, a moving trigger and a moving solid; then again with more static
  // triggers (far off) than moving solids.
  for (int round = 0; round < 2; ++round) {
    // Only the second round adds these four. The kinds hold 3 static triggers and 3 moving solids,
    // so the balance becomes 7 to 3. They lie 3 units apart and far from x = 20, so they add no
    // reports.
    for (int i = 0; round == 1 && i < 4; ++i)
      Sphere("Far", {100.0f + 3.0f * static_cast<float>(i), 0, 0}, 1.0f, 3, true);
    for (const size_t moved : {size_t{3}, size_t{1}}) {
      SCOPED_TRACE(kinds[moved].name);
      objects[moved]->GetTransform().SetPosition({20, 0, 0});
      Frames(2);
      expectPairsOf(moved, '-');
      objects[moved]->GetTransform().SetPosition({0, 0, 0});
      Frames(2);
      expectPairsOf(moved, '+');
    }
  }
}

TEST_F(TriggerTest, AFastBodyCrossingAThinVolumeStillEntersAndLeaves) {
  zone->Object().GetTransform().SetLocalScale({0.1f, 1, 1});  // 0.2 thick
  ball->SetRadius(0.05f);
  body->SetVelocity({100, 0, 0});  // 2 units per step
  Frames(12);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone+Ball", "Ball+Zone", "Zone-Ball", "Ball-Zone"}));
}

TEST_F(TriggerTest, TwoCollidersOfOneBodyDoNotReportEachOther) {
  // The sensor is a child of the ball and has no body of its own, so both colliders belong to the
  // ball's body. They overlap and one is a trigger, yet the shared body rules the pair out.
  GameObject& sensor = GetScene().CreateObject("Sensor", &ballObject->GetTransform());
  sensor.AddComponent<engine::SphereCollider>(2.0f).SetTrigger(true);
  sensor.AddComponent<TriggerRecorder>(&log);
  Frames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, AMoverWalkingIntoAZoneEntersIt) {
  body->Destroy();
  Frames(1);
  log.clear();
  engine::CharacterMover& mover = Mover({-3, -1, 0});
  mover.Object().AddComponent<TriggerRecorder>(&log);
  // Thirty moves of 0.1 take the mover from x = -3 to 0, where it is still inside, so one entry
  // per side is expected. No rigid body is added to it here.
  for (int i = 0; i < 30; ++i) {
    mover.Move({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(Count("Zone+Mover"), 1u);
  EXPECT_EQ(Count("Mover+Zone"), 1u);
}

TEST_F(TriggerTest, SurvivorsOfASceneLoadKeepTheirCollidersAndHearTheLeave) {
  app.Scenes().Register(1, "Next", [](engine::Scene& scene) {
    engine::GameObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0, 3});
    crate.AddComponent<engine::BoxCollider>(engine::Vector3{1, 1, 1});
  });
  ballObject->GetTransform().SetPosition({0, 0, 0});
  body->SetKinematic(true);
  app.KeepAcrossLoads(*ballObject);
  Frames(3);
  log.clear();
  ASSERT_TRUE(app.LoadSceneNow(1));
  // No frame has run since the load, so the leave was delivered during the load itself. The zone
  // went with the old scene, and only the surviving ball is left to log it.
  EXPECT_EQ(log, std::vector<std::string>{"Ball-Zone"});
  EXPECT_TRUE(ball->IsRegistered());
  // The ball and the new crate; the old zone is no longer registered. The two rays then show that
  // both can be hit: from behind the ball comes first, from the front the crate at z = 3 does.
  EXPECT_EQ(World().Colliders().size(), 2u);
  engine::RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, ball);
  ASSERT_TRUE(World().Raycast({0, 0, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider->Object().Name(), "Crate");
}

}  // namespace
}  // namespace physics_test
