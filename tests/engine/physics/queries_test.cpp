/*
 * Tests the world's spatial queries: rays, sphere overlaps and the yes-or-no sphere check. The ray
 * tests cover which collider is reported, how masks, triggers and length filter it, and when
 * changes of pose, layer or activation become visible. The overlap tests use OverlapSphere as the
 * yardstick for CheckSphere over dense sets of positions, and pin down the order of results. The
 * last test rearranges a tree of objects and checks that moving its root still reaches the
 * colliders below, because queries can only find what the move has updated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::QueryTriggers;
using engine::RaycastHit;

constexpr int WALL_LAYER = 8;
constexpr int GLASS_LAYER = 9;

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, HitsTheNearestColliderAlongTheRay) {
  // The farther box is created first, so returning the first collider made would not pass.
  Box("Far", {0, 0, 20}, {2, 2, 2});
  Box("Near", {0, 0, 10}, {2, 2, 2});
  Box("Behind", {0, 0, -10}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Object().Name(), "Near");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
}

TEST_F(RaycastTest, ReportsTheNormalOfTheFaceHit) {
  Box("Block", {0, 0, 0}, {2, 2, 2});
  struct Case {
    const char* name;
    Vector3 origin, direction, normal;
  };
  const Case cases[] = {
      {"from above", {0, 5, 0}, {0, -1, 0}, {0, 1, 0}},
      {"from below", {0.3f, -5, 0.2f}, {0, 1, 0}, {0, -1, 0}},
      {"from +x", {5, 0.5f, 0}, {-1, 0, 0}, {1, 0, 0}},
      {"from -z", {0, 0, -5}, {0, 0, 1}, {0, 0, -1}},
      {"slanted onto the top", {-3, 4, 0}, {1, -1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(c.origin, c.direction, hit));
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
  }
}

TEST_F(RaycastTest, MaskTriggersAndLengthDecideWhatCounts) {
  // Near faces lie at z = 3 (trigger), 7 (glass) and 11 (wall), which is what the lengths 6.5 and
  // 7.01 below are chosen around.
  Box("Trigger", {0, 0, 4}, {2, 2, 2}, 0, true);
  Box("Glass", {0, 0, 8}, {2, 2, 2}, GLASS_LAYER);
  Box("Wall", {0, 0, 12}, {2, 2, 2}, WALL_LAYER);
  struct Case {
    const char* name;
    float maxDistance;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
  };
  const Case cases[] = {
      {"triggers skipped by default", 100, engine::ALL_LAYERS, QueryTriggers::UseGlobal, "Glass"},
      {"triggers asked for", 100, engine::ALL_LAYERS, QueryTriggers::Collide, "Trigger"},
      {"masked layer skipped", 100, engine::LayerBit(WALL_LAYER), QueryTriggers::UseGlobal, "Wall"},
      {"nothing on the mask", 100, engine::LayerBit(3), QueryTriggers::Collide, nullptr},
      {"too short to reach", 6.5f, engine::ALL_LAYERS, QueryTriggers::UseGlobal, nullptr},
      {"just long enough", 7.01f, engine::ALL_LAYERS, QueryTriggers::UseGlobal, "Glass"},
      {"ignore raycast layer off by default", 100, engine::DEFAULT_RAYCAST_LAYERS & ~engine::LayerBit(GLASS_LAYER),
       QueryTriggers::Ignore, "Wall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = World().Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    // Leaves the test on a mismatch, so that below a hit and an expected name are either both
    // present or both absent.
    ASSERT_EQ(found, c.expected != nullptr);
    if (found) { EXPECT_EQ(hit.collider->Object().Name(), c.expected); }
  }
}

TEST_F(RaycastTest, ProjectWideSettingDecidesForUseGlobal) {
  Box("Trigger", {0, 0, 4}, {2, 2, 2}, 0, true);
  World().SetQueriesHitTriggers(true);
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Object().Name(), "Trigger");
  // An explicit choice in the call wins over the project-wide setting.
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::ALL_LAYERS, QueryTriggers::Ignore));
}

TEST_F(RaycastTest, IgnoreRaycastLayerIsLeftOutWithoutAMask) {
  Box("Hidden", {0, 0, 4}, {2, 2, 2}, engine::IGNORE_RAYCAST_LAYER);
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}));
  // Passing a mask replaces the default one, so ALL_LAYERS brings the hidden layer back in.
  EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::ALL_LAYERS));
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
  Sphere("Around", {0, 0, 0}, 1.0f);
  Box("Target", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The sphere's far side at z = 1 lies before the target's face at 4.5, yet it is not reported:
  // the ray starts inside that collider.
  EXPECT_EQ(hit.collider->Object().Name(), "Target");
}

TEST_F(RaycastTest, HitObjectIsTheRigidBodyOwnerElseTheColliderObject) {
  GameObject& fighter = Object("Fighter", {0, 0, 10});
  fighter.AddComponent<engine::RigidBody>().SetKinematic(true);
  GameObject& hitBox = GetScene().CreateObject("HitBox", &fighter.GetTransform());
  hitBox.GetTransform().SetLocalPosition({0, 0, 0});
  hitBox.AddComponent<engine::BoxCollider>(Vector3{1, 1, 1});
  Box("Crate", {3, 0, 10}, {1, 1, 1});

  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->Object(), &hitBox);
  // The collider belongs to the child, but the body sits on the parent, so the hit's object is the
  // parent. The crate further down has no body and reports itself.
  EXPECT_EQ(hit.Object(), &fighter);
  ASSERT_TRUE(World().Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.Object()->Name(), "Crate");
}

TEST_F(RaycastTest, CollidersFollowTheirObjectsPoseAndScale) {
  engine::BoxCollider& box = Box("Block", {0, 0, 10}, {1, 1, 1});
  GameObject& block = box.Object();
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  block.GetTransform().SetLocalScale({4, 4, 4});
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // Scale 4 makes the half size 2, so the face moves to 10 - 2 = 8.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);

  block.GetTransform().SetPosition({0, 0, 20});
  box.SetCenter({0, 0, -1});  // local units: scaled by 4
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The local centre -1 becomes -4 in the world: 20 - 4 - 2 = 14.
  EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);

  // A body's colliders are seen where their parent moved, also without the automatic sync.
  World().SetAutoSyncTransforms(false);
  GameObject& carrier = Object("Carrier", {0, 0, 0});
  carrier.AddComponent<engine::RigidBody>().SetKinematic(true);
  GameObject& child = GetScene().CreateObject("Cargo", &carrier.GetTransform());
  child.GetTransform().SetLocalPosition({0, 5, 0});
  child.AddComponent<engine::SphereCollider>(0.5f);
  // The parent moves after the child's collider exists, which takes the cargo to (0, 5, 5) and its
  // surface to z = 4.5. No SyncTransforms call follows, unlike in the next test, where a collider
  // without a body stays where it was until a sync.
  carrier.GetTransform().SetPosition({0, 0, 5});
  ASSERT_TRUE(World().Raycast({0, 5, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->Object(), &child);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(RaycastTest, AStaticColliderMovedByHandIsFoundWhereItIsNow) {
  engine::BoxCollider& box = Box("Block", {0, 0, 10}, {1, 1, 1});
  box.GetTransform().SetPosition({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_TRUE(World().CheckSphere({0, 0, 5}, 0.1f));

  // Without the automatic sync, the world learns of it at the next sync.
  World().SetAutoSyncTransforms(false);
  box.GetTransform().SetPosition({0, 0, 20});
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The old distance is the expected one here: the object is at z = 20, but the world still holds
  // the pose from before.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  World().SyncTransforms();
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
  box.GetTransform().SetPosition({0, 0, 8});
  // Running a frame also syncs, even with the automatic sync before queries switched off.
  Frames(1);
  ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(RaycastTest, ALayerChangeIsSeenByTheNextQuery) {
  engine::BoxCollider& box = Box("Block", {0, 0, 10}, {1, 1, 1});
  EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::LayerBit(0)));
  // No frame or sync is run between the change and the queries, so the old layer must lose the box
  // and the new one gain it at once.
  box.Object().SetLayer(WALL_LAYER);
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::LayerBit(0)));
  EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, 100, engine::LayerBit(WALL_LAYER)));
}

TEST_F(RaycastTest, DisabledAndInactiveCollidersAreNotHit) {
  engine::BoxCollider& box = Box("Block", {0, 0, 10}, {1, 1, 1});
  box.SetEnabled(false);
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}));
  box.SetEnabled(true);
  EXPECT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}));
  // Deactivating the object has the same effect as disabling the collider, though the collider
  // itself stays enabled.
  box.Object().SetActive(false);
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}));
}

class OverlapTest : public PhysicsFixture {};

TEST_F(OverlapTest, FindsExactlyTheCollidersTheSphereTouches) {
  // A sphere of radius 2 at the origin; each box's near face lies at the given distance.
  struct Case {
    const char* name;
    float gap;
    bool found;
  };
  const Case cases[] = {
      {"deep inside", 0.5f, true}, {"just inside", 1.98f, true}, {"just outside", 2.02f, false}, {"far", 5.0f, false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float angle = static_cast<float>(i) * 1.5707964f;
    const Vector3 dir{std::cos(angle), 0, std::sin(angle)};
    // Each box sits on its own axis, a quarter turn from the last. Half its width is added to the
    // gap, so its near face is exactly `gap` from the origin: for 1.98 the centre is at 2.48.
    Box(cases[i].name, dir * (cases[i].gap + 0.5f), {1, 1, 1});
  }
  std::vector<engine::Collider*> found = World().OverlapSphere({0, 0, 0}, 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool listed =
        std::any_of(found.begin(), found.end(), [&](engine::Collider* f) { return f->Object().Name() == c.name; });
    EXPECT_EQ(listed, c.found);
  }
  // Together with the checks by name, this rules out duplicates and strays.
  EXPECT_EQ(found.size(), 2u);
  EXPECT_TRUE(World().CheckSphere({0, 0, 0}, 2.0f));
  // The nearest face is 0.5 away, so a radius of 0.4 touches nothing.
  EXPECT_FALSE(World().CheckSphere({0, 0, 0}, 0.4f));
}

TEST_F(OverlapTest, CheckSphereAgreesWithTheOverlapAtAndAroundEveryShapesSurface) {
  // A turned box (its rounded edges and corners too), a sphere, an upright capsule and a
  // trigger; spheres of the ground check's size pass through each surface in steps finer than
  // the margin, and at 0.1 (wholly inside).
  Box("Box", {0, 0, 0}, {2, 1, 3}).GetTransform().SetRotation(engine::Quaternion::Euler(0, 30, 10));
  Sphere("Ball", {6, 0, 0}, 0.75f);
  Object("Pillar", {-6, 0, 0}).AddComponent<engine::CapsuleCollider>(0.5f, 3.0f);
  Box("Zone", {0, 0, 6}, {2, 2, 2}, 0, true);
  const Vector3 centres[] = {{0, 0, 0}, {6, 0, 0}, {-6, 0, 0}, {0, 0, 6}};
  const Vector3 directions[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 1, 0}, {1, 1, 1}, {-1, 0.3f, 0.8f}};
  int checks = 0;
  for (const Vector3& centre : centres) {
    for (Vector3 direction : directions) {
      direction = direction.Normalized();
      for (float radius : {0.1f, 0.28f}) {
        // Directions are of unit length, so this is the distance from the centre. The farthest
        // point of any shape is the turned box's corner at about 1.87; with radius 0.28 added, 2.5
        // still ends clear of it.
        for (float along = 0; along < 2.5f; along += 0.004f) {
          const Vector3 at = centre + direction * along;
          SCOPED_TRACE(testing::Message() << "sphere " << radius << " at " << at.x << ", " << at.y << ", " << at.z);
          for (QueryTriggers triggers : {QueryTriggers::Ignore, QueryTriggers::Collide}) {
            EXPECT_EQ(World().CheckSphere(at, radius, engine::ALL_LAYERS, triggers),
                      !World().OverlapSphere(at, radius, engine::ALL_LAYERS, triggers).empty());
            ++checks;
          }
        }
      }
    }
  }
  // Four centres, six directions, two radii, about 625 steps and two trigger modes make some 60000
  // checks. The bound catches a loop that has quietly become too short.
  EXPECT_GT(checks, 50000);
}

TEST_F(OverlapTest, CheckSphereAgreesWithTheOverlapOnSparseAndCrowdedLayers) {
  // A crowd of moving capsules on one layer, a few static shapes and a trigger on another, and a
  // turned box on a third that joins the sparse layer, becomes a trigger there, then goes.
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 10; ++column) {
      // Neighbours are 0.9 apart with a radius of 0.4, so the capsules stand close without
      // touching.
      GameObject& o =
          Object("Walker", {static_cast<float>(column) * 0.9f, 0, static_cast<float>(row) * 0.9f}, GLASS_LAYER);
      o.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f);
      o.AddComponent<engine::RigidBody>().SetKinematic(true);
    }
  Box("Floor", {4, -1.5f, 2}, {12, 1, 8}, WALL_LAYER);
  Sphere("Ball", {2, 1, 6}, 0.6f, WALL_LAYER);
  Box("Zone", {6, 0, 1}, {2, 2, 2}, WALL_LAYER, true);
  engine::BoxCollider& crate = Box("Crate", {1, 0.5f, 1}, {1, 1, 1}, 0);
  crate.GetTransform().SetRotation(engine::Quaternion::Euler(0, 25, 0));
  Frames(2);
  // The masks cover the sparse layer, the crowded layer, the sparse one joined with the crate's
  // first layer, and everything, so a change to the crate shows in some of them and not in others.
  const uint32_t masks[] = {engine::LayerBit(WALL_LAYER), engine::LayerBit(GLASS_LAYER),
                            engine::LayerBit(WALL_LAYER) | engine::LayerBit(0), engine::ALL_LAYERS};
  int checks = 0, touching = 0;
  auto compare = [&] {
    for (float x = -1; x <= 10; x += 0.37f)
      for (float y = -1.2f; y <= 1.6f; y += 0.31f)
        for (float z = -1; z <= 7; z += 0.53f)
          for (uint32_t mask : masks)
            for (QueryTriggers triggers : {QueryTriggers::Ignore, QueryTriggers::Collide}) {
              const Vector3 at{x, y, z};
              const bool overlaps = !World().OverlapSphere(at, 0.3f, mask, triggers).empty();
              // Being inside a lambda, a failed assertion ends only this comparison; the later
              // stages still run and report their own result.
              ASSERT_EQ(World().CheckSphere(at, 0.3f, mask, triggers), overlaps)
                  << "at " << x << ", " << y << ", " << z << " mask " << mask;
              ++checks;
              touching += overlaps ? 1 : 0;
            }
  };
  compare();
  // Each change is followed by a comparison without a frame in between, so both queries have to
  // take it in at once and alike. The crate passes from its own layer to the sparse one, then
  // counts only when triggers are asked for, then not at all.
  crate.Object().SetLayer(WALL_LAYER);
  compare();
  crate.SetTrigger(true);
  compare();
  crate.Object().SetActive(false);
  compare();
  // Agreement that nothing is there would be cheap, so more than a tenth of the probes must touch
  // something.
  EXPECT_GT(touching, checks / 10);
}

TEST_F(OverlapTest, ResultsComeInCreationOrderWhereverTheCollidersLie) {
  const char* names[] = {"A", "B", "C", "D", "E", "F"};
  // The places are scattered so that other orders would show: sorting by distance would start with
  // E at about 0.36, sorting by x with B. All lie within 1.7 of the origin, so every sphere is
  // found.
  const Vector3 places[] = {{1.5f, 0, 0}, {-1, 0, 0}, {0, 0, 1.2f}, {0, 1, 0}, {0.3f, -0.2f, 0}, {0, 0, -1.7f}};
  for (size_t i = 0; i < std::size(names); ++i) Sphere(names[i], places[i], 0.25f);
  // Repeating the query shows that the order does not change from one call to the next.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<engine::Collider*> found = World().OverlapSphere({0, 0, 0}, 2.0f);
    ASSERT_EQ(found.size(), std::size(names));
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i]->Object().Name(), names[i]);
  }
}

TEST_F(OverlapTest, TriggersAndMasksAreFilteredLikeRays) {
  Sphere("Zone", {0, 0, 0}, 1.0f, 0, true);
  Sphere("Wall", {1, 0, 0}, 1.0f, WALL_LAYER);
  Sphere("Other", {-1, 0, 0}, 1.0f, GLASS_LAYER);
  auto names = [](const std::vector<engine::Collider*>& found) {
    std::string s;
    for (auto* c : found) s += c->Object().Name() + ";";
    return s;
  };
  // All three spheres reach the query sphere, so a missing name can only come from filtering; the
  // names follow creation order.
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 0.5f)), "Wall;Other;");
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 0.5f, engine::ALL_LAYERS, QueryTriggers::Collide)),
            "Zone;Wall;Other;");
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 0.5f, engine::LayerBit(WALL_LAYER))), "Wall;");
  // The zone is the only collider on layer 0 and it is a trigger, so the answer depends on the
  // trigger mode alone.
  EXPECT_FALSE(World().CheckSphere({0, 0, 0}, 0.5f, engine::LayerBit(0)));
  EXPECT_TRUE(World().CheckSphere({0, 0, 0}, 0.5f, engine::LayerBit(0), QueryTriggers::Collide));
}

TEST_F(OverlapTest, CapsulesAreTestedByTheirRoundedShape) {
  engine::GameObject& o = Object("Capsule", {0, 0, 0});
  o.AddComponent<engine::CapsuleCollider>(0.5f, 3.0f);  // caps centred at y = ±1
  // The upper cap centre is 0.9 away and the radii add up to 1. The last check does the same at
  // the side: 0.8 against 0.85.
  EXPECT_TRUE(World().CheckSphere({0, 1.9f, 0}, 0.5f));
  EXPECT_FALSE(World().CheckSphere({0.6f, 1.9f, 0.6f}, 0.3f));  // beside the rounded end, not the box around it
  EXPECT_TRUE(World().CheckSphere({0.8f, 0, 0}, 0.35f));
}

// A move walks down only to children that lead to colliders; those links must follow
// re-parenting, activation and collider removal, or a moved collider would be left behind.
class WatchedChildrenTest : public PhysicsFixture {
 protected:
  // Every transform below `t` lists exactly its children with watches at or below them.
  static void ExpectLinksMatchCounts(const engine::Transform& t) {
    std::vector<const engine::Transform*> linked, counted;
    t.ForEachWatchedChild([&](const engine::Transform& c) { linked.push_back(&c); });
    for (const engine::Transform* c : t.Children())
      if (c->WatchCount() > 0) counted.push_back(c);
    // The links may come in another order than the children, so both lists are sorted by address.
    // Comparing lists rather than sets also exposes a child linked twice.
    std::sort(linked.begin(), linked.end());
    std::sort(counted.begin(), counted.end());
    EXPECT_EQ(linked, counted) << t.Object().Name();
    // Goes into every child, including those without watches, so that a link left over in an
    // abandoned branch is found too.
    for (const engine::Transform* c : t.Children()) ExpectLinksMatchCounts(*c);
  }
  bool FoundAt(Vector3 p) { return World().CheckSphere(p, 0.1f); }
};

TEST_F(WatchedChildrenTest, MovesReachCollidersThroughEveryChangeOfTheTree) {
  GameObject& root = Object("Root", {0, 0, 0});
  GameObject& other = Object("Other", {50, 0, 0});
  GameObject& label = GetScene().CreateObject("Label", &root.GetTransform());
  GameObject& arm = GetScene().CreateObject("Arm", &root.GetTransform());
  GameObject& hand = GetScene().CreateObject("Hand", &arm.GetTransform());
  auto& box = hand.AddComponent<engine::BoxCollider>(Vector3{1, 1, 1});
  GetScene().CreateObject("Tag", &label.GetTransform());
  const auto check = [&](const char* step, Vector3 rootAt, bool found, Vector3 boxAt) {
    SCOPED_TRACE(step);
    // The links are compared before the move because the move relies on them. Both trees are
    // checked, since the arm changes from one to the other.
    for (const GameObject* o : {&root, &other}) ExpectLinksMatchCounts(o->GetTransform());
    root.GetTransform().SetPosition(rootAt);
    // Each step sends the root to a new height, so a collider left behind at an earlier pose is
    // not found where it is expected.
    EXPECT_EQ(FoundAt(boxAt), found);
  };
  check("nested collider", {0, 10, 0}, true, {0, 10, 0});
  // Without keeping the world position, the arm keeps its local zero and lands on the other object
  // at x = 50, so moving the root must no longer affect it.
  arm.GetTransform().SetParent(&other.GetTransform(), false);
  check("branch moved away", {0, 20, 0}, true, {50, 0, 0});
  // The label had nothing to watch below it until now, so root to label has to become a link as
  // well.
  arm.GetTransform().SetParent(&label.GetTransform(), false);
  check("branch moved under a sibling", {0, 30, 0}, true, {0, 30, 0});
  hand.SetActive(false);
  check("inactive", {0, 40, 0}, false, {0, 40, 0});
  hand.SetActive(true);
  check("active again", {0, 50, 0}, true, {0, 50, 0});
  auto& second = label.AddComponent<engine::SphereCollider>(0.5f);
  // The sphere was added before the box goes, so the label's branch stays watched with one
  // collider fewer.
  box.SetEnabled(false);
  check("one of two removed", {0, 60, 0}, true, {0, 60, 0});
  second.SetEnabled(false);
  check("none left", {0, 70, 0}, false, {0, 70, 0});
  // Every collider that was added has been taken out again, so the count at the top must be back
  // at exactly zero after all the re-parenting.
  EXPECT_EQ(root.GetTransform().WatchCount(), 0u);
}

}  // namespace
}  // namespace physics_test
