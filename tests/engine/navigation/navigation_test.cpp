/*
 * Runs whole applications with box levels, builds navigation meshes from their colliders and lets
 * agents walk on them, checking positions, distances and states as frames pass. Most tests share a
 * fixture with a walled floor whose mesh is built before an agent exists; the later ones make
 * their own application to cover late building, reuse of built meshes, scene loads and uneven
 * ground. SetDestination only asks for a path: frames must run before the path is there and the
 * agent moves, which is why RunFrames stands between a request and the checks on it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/physics_debug_dump.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace navigation_test {
namespace {

using engine::GameObject;
using engine::NavMeshAgent;
using engine::Vector3;

GameObject& Block(engine::Scene& scene, const char* name, Vector3 center, Vector3 size, bool walkable) {
  GameObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(center);
  o.AddComponent<engine::BoxCollider>(size).SetWalkable(walkable);
  return o;
}

// A 40 × 40 walkable floor (top at y = 0) with a wall across the middle: x from -1 to 1,
// z from -8 to 8, so that going from x = -10 to x = 10 along z = 0 means walking around it.
void BuildLevel(engine::Scene& scene) {
  Block(scene, "Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
  Block(scene, "Wall", {0, 1.5f, 0}, {2, 3, 16}, false);
}

// Each test gets its own application and level. A failed ASSERT in SetUp keeps the test body from
// running, so the tests can rely on a mesh being there.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLevel(app.ActiveScene());
    ASSERT_TRUE(Navigation().BuildNavMesh());
  }
  engine::NavigationSystem& Navigation() { return app.GetSystem<engine::NavigationSystem>(); }
  // The position is set before the component is added, because the agent takes its place on the
  // mesh from where the object stands; tests ask IsOnNavMesh right after this call, with no frame
  // in between.
  NavMeshAgent& Agent(Vector3 at, const char* name = "Agent") {
    GameObject& o = app.ActiveScene().CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }
  Vector3 Where(const NavMeshAgent& agent) const { return agent.GetTransform().Position(); }

  engine::Application app;
};

TEST_F(NavigationTest, SamplePositionFindsTheNearestMeshPointWithinTheDistance) {
  struct Case {
    const char* name;
    Vector3 source;
    float maxDistance;
    bool found;
    Vector3 expected;  // checked to 0.35 (a cell and the surface detail)
  };
  // The mesh keeps a clearance of about 0.6 from edges and obstacles: the wall's face at x = -1
  // gives -1.6, and the floor's edge at 20 gives 19.4. The two points at height 3 differ in reach
  // alone, 3.5 being enough to get down to the floor and 2 not.
  const Case cases[] = {
      {"just above the floor", {5, 0.5f, 5}, 1.0f, true, {5, 0, 5}},
      {"high above, in reach", {5, 3, 5}, 3.5f, true, {5, 0, 5}},
      {"high above, out of reach", {5, 3, 5}, 2.0f, false, {}},
      {"inside the wall: pushed to the mesh edge", {0, 0, 0}, 3.0f, true, {-1.6f, 0, 0}},
      {"beyond the floor, within reach", {22, 0, 5}, 4.0f, true, {19.4f, 0, 5}},
      {"far off the level", {100, 0, 100}, 5.0f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<engine::NavMeshHit> hit = engine::NavMesh::SamplePosition(c.source, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.found);
    // The assertion above has settled that a miss was expected here; there is no hit to read.
    if (!hit) continue;
    EXPECT_LE(hit->distance, c.maxDistance);
    EXPECT_NEAR(hit->distance, Vector3::Distance(hit->position, c.source), 1e-4f);
    if (c.expected.x < 0) {
      // Either side of the wall is as near; the point must be off the wall and its clearance.
      EXPECT_GE(std::fabs(hit->position.x), 1.5f);
    } else {
      EXPECT_NEAR(hit->position.x, c.expected.x, 0.35f);
      EXPECT_NEAR(hit->position.z, c.expected.z, 0.35f);
    }
    EXPECT_NEAR(hit->position.y, 0.0f, 0.25f);
  }
  EXPECT_FALSE(engine::NavMesh::SamplePosition({5, 0, 5}, 1.0f, 0).has_value());  // no area asked for
}

TEST_F(NavigationTest, NothingWalkableBuildsNoMesh) {
  // The fixture's application, with its own mesh, is alive beside this one, so the queries go to
  // this application's own system.
  engine::Application empty;
  Block(empty.ActiveScene(), "Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
  auto& navigation = empty.GetSystem<engine::NavigationSystem>();
  EXPECT_FALSE(navigation.BuildNavMesh());
  EXPECT_FALSE(navigation.HasNavMesh());
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 10).has_value());
  GameObject& o = empty.ActiveScene().CreateObject("Agent");
  auto& agent = o.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
  empty.RunFrames(10);
  // With no mesh the agent must leave its object exactly where it was, hence the comparison
  // without a tolerance.
  EXPECT_EQ(o.GetTransform().Position(), Vector3::Zero());
}

TEST_F(NavigationTest, RemainsFartherThanAnswersAsTheRemainingDistanceDoes) {
  NavMeshAgent& agent = Agent({-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  // The checks come before the frames of each round, so the first round asks while the path is
  // still pending, and the 1200 frames in all take the agent around the wall and up to its goal.
  for (int step = 0; step < 40; ++step) {
    const float remaining = agent.RemainingDistance();
    // Around the wall the way is longer than the straight line between its ends; near the end
    // both are small: thresholds on both sides of each, and at the distance itself.
    const float straight = Vector3::Distance(Where(agent), agent.Destination());
    // The comparison is strict: at a threshold equal to the remaining distance the answer must be
    // false. The values around the straight distance matter because the way can't be shorter than
    // that line, so a quick answer is possible below it but not above.
    for (float d : {-1.0f, 0.0f, 0.1f, straight * 0.99f, straight, straight * 1.01f, remaining - 1e-3f, remaining,
                    remaining + 1e-3f, 1e9f}) {
      SCOPED_TRACE(testing::Message() << "step " << step << ", threshold " << d << ", remaining " << remaining);
      EXPECT_EQ(agent.RemainsFartherThan(d), remaining > d);
    }
    app.RunFrames(30);
  }
}

// The answer must follow a changed destination, a crowd slot handed to another agent and a
// rebuilt mesh, not what was worked out for the agent's earlier way.
TEST_F(NavigationTest, RemainsFartherThanFollowsNewDestinationsSlotsAndMeshes) {
  NavMeshAgent* walker = &Agent({-10, 0, 0}, "Walker");
  NavMeshAgent& leaver = Agent({-10, 0, 4}, "Leaver");
  ASSERT_TRUE(walker->SetDestination({10, 0, 0}));
  ASSERT_TRUE(leaver.SetDestination({10, 0, 4}));
  auto agrees = [&](NavMeshAgent& agent, const char* when) {
    SCOPED_TRACE(when);
    const float remaining = agent.RemainingDistance();
    for (float d : {remaining * 0.5f, remaining - 1e-3f, remaining, remaining + 1e-3f})
      EXPECT_EQ(agent.RemainsFartherThan(d), remaining > d) << "threshold " << d << ", remaining " << remaining;
  };
  app.RunFrames(30);
  agrees(*walker, "on the way");
  // The new goal lies on the walker's own side, so its way is now much shorter than the one around
  // the wall; an answer kept from the old path would be wrong at these thresholds.
  ASSERT_TRUE(walker->SetDestination({-10, 0, 12}));
  app.RunFrames(2);
  agrees(*walker, "after a new destination on the same side");
  // The leaver's slot goes to a newcomer walking elsewhere.
  leaver.SetEnabled(false);
  // Made after the leaver was disabled, so that the slot is free to be taken. It also starts on
  // the other side of the wall, which makes its distance differ from the leaver's.
  NavMeshAgent& newcomer = Agent({10, 0, -4}, "Newcomer");
  ASSERT_TRUE(newcomer.SetDestination({-10, 0, -4}));
  app.RunFrames(30);
  agrees(newcomer, "in a slot another agent left");
  agrees(*walker, "beside the newcomer");
  // Rebuilt while both agents are on their way, so whatever was remembered about the old mesh has
  // to be dropped.
  ASSERT_TRUE(Navigation().BuildNavMesh());
  ASSERT_TRUE(walker->SetDestination({10, 0, 0}));
  app.RunFrames(30);
  agrees(*walker, "on a rebuilt mesh");
}

TEST_F(NavigationTest, AnAgentWalksAroundTheWallToItsDestinationWithRemainingDistanceFalling) {
  NavMeshAgent& agent = Agent({-10, 0, 0});
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  // The request is accepted at once, but the path is worked out in the frames that follow.
  EXPECT_TRUE(agent.PathPending());
  app.RunFrames(2);
  EXPECT_FALSE(agent.PathPending());
  ASSERT_TRUE(agent.HasPath());
  // The way leads past a corner of the wall's clearance, near (1.6, 8.6): about 12 to the first
  // corner, 3.2 across and 12 to the goal, some 27 in all. The bound of 25 therefore tells it from
  // the straight line.
  const float first = agent.RemainingDistance();
  EXPECT_GT(first, 25.0f);  // around the wall's end (z = ±8), not the straight 20
  float last = first;
  bool crossedTheWall = false;
  // At most 16 rounds of 60 frames, ended early near the goal, where the distance could no longer
  // fall from one round to the next.
  for (int second = 0; second < 16 && agent.RemainingDistance() > 0.1f; ++second) {
    app.RunFrames(60);
    const float now = agent.RemainingDistance();
    EXPECT_LT(now, last) << "after " << second + 1 << " s";
    last = now;
    const Vector3 p = Where(agent);
    // While x is within the wall's thickness, z must be past one of its ends at 8 or -8.
    if (std::fabs(p.x) < 1.0f) { EXPECT_GT(std::fabs(p.z), 8.0f) << "walked through the wall"; }
    crossedTheWall |= p.x > 0;
  }
  EXPECT_TRUE(crossedTheWall);
  EXPECT_LT(agent.RemainingDistance(), 0.2f);
  EXPECT_NEAR(Where(agent).x, 10.0f, 0.3f);
  EXPECT_NEAR(Where(agent).z, 0.0f, 0.3f);
  EXPECT_NEAR(agent.Destination().x, 10.0f, 0.3f);
}

TEST_F(NavigationTest, AStoppedAgentHaltsAtOnceAndResumesWhenUnstopped) {
  // At z = -14 the way to x = 10 runs clear of the wall, which ends at z = -8, so the motion is a
  // straight line along x and x alone tells the progress.
  NavMeshAgent& agent = Agent({-10, 0, -14});
  agent.SetDestination({10, 0, -14});
  app.RunFrames(60);
  const Vector3 moving = Where(agent);
  EXPECT_GT(moving.x, -8.0f);
  EXPECT_GT(agent.Velocity().Magnitude(), 1.0f);
  agent.SetStopped(true);
  // Read before another frame runs: stopping clears the velocity in the call itself, not at the
  // next crowd step.
  EXPECT_EQ(agent.Velocity(), Vector3::Zero());
  app.RunFrames(60);
  EXPECT_NEAR(Vector3::Distance(Where(agent), moving), 0.0f, 1e-3f);
  // Stopping keeps the path, so the agent goes on after SetStopped(false) without a new
  // SetDestination.
  EXPECT_TRUE(agent.HasPath());
  agent.SetStopped(false);
  app.RunFrames(60 * 8);
  EXPECT_NEAR(Where(agent).x, 10.0f, 0.3f);
}

TEST_F(NavigationTest, StoppingDistanceHaltsShortOfTheDestination) {
  NavMeshAgent& agent = Agent({-10, 0, -14});
  agent.SetStoppingDistance(3.0f);
  agent.SetDestination({10, 0, -14});
  app.RunFrames(60 * 10);
  EXPECT_LE(agent.RemainingDistance(), 3.0f);
  // The lower bound shows that the agent halted because of the stopping distance and didn't walk
  // on to the goal.
  EXPECT_GT(agent.RemainingDistance(), 1.5f);
  EXPECT_LT(agent.Velocity().Magnitude(), 0.05f);
}

TEST_F(NavigationTest, SpeedAccelerationAndTheStepClampBoundTheMotion) {
  NavMeshAgent& agent = Agent({-10, 0, -14});
  agent.SetSpeed(2.0f);
  // High enough to reach the speed of 2 in about 0.02 s, so that speed and step length, not
  // acceleration, decide how far the agent gets.
  agent.SetAcceleration(100.0f);
  agent.SetDestination({10, 0, -14});
  app.RunFrames(2);
  const Vector3 before = Where(agent);
  app.Tick(0.3f);  // a long frame: the crowd advances 0.1 s at most
  // At speed 2 the clamped step allows 2 * 0.1 = 0.2, where the full 0.3 s would have allowed 0.6.
  EXPECT_LE(Vector3::Distance(before, Where(agent)), 2.0f * engine::NavigationSystem::MAX_CROWD_STEP + 1e-3f);
  app.RunFrames(60);
  EXPECT_NEAR(agent.Velocity().Magnitude(), 2.0f, 0.05f);
}

TEST_F(NavigationTest, DisablingTakesTheAgentOffTheMeshAndItsObjectStaysPut) {
  NavMeshAgent& agent = Agent({-10, 0, -14});
  agent.SetDestination({10, 0, -14});
  app.RunFrames(30);
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.PathPending());
  // An agent off the mesh reports 0, the same as one that has arrived, so a caller that takes a
  // small distance for arrival must also ask IsOnNavMesh.
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_EQ(agent.Velocity(), Vector3::Zero());
  EXPECT_FALSE(agent.SetDestination({0, 0, 14}));
  const Vector3 at = Where(agent);
  app.RunFrames(30);
  EXPECT_EQ(Where(agent), at);
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  // Enabling puts the agent back on the mesh but doesn't bring its old destination back; it has to
  // be set again.
  EXPECT_FALSE(agent.HasDestination());
}

TEST_F(NavigationTest, WarpAndMovingTheObjectByHandPlaceTheAgentAndKeepItsDestination) {
  struct Case {
    const char* name;
    bool byHand;
  };
  for (const Case c : {Case{"warp", false}, Case{"object moved by hand", true}}) {
    SCOPED_TRACE(c.name);
    NavMeshAgent& agent = Agent({-10, 0, -14}, c.name);
    agent.SetDestination({-10, 0, 14});
    app.RunFrames(30);
    if (c.byHand) {
      // Nothing tells the agent about this move. It notices at the next frame that the object is
      // elsewhere and takes up its place there, while Warp places it within the call and also
      // brings the height of 0.4 down to the mesh.
      agent.GetTransform().SetPosition({10, 0.4f, 10});
    } else {
      ASSERT_TRUE(agent.Warp({10, 0.4f, 10}));
      EXPECT_NEAR(Where(agent).x, 10.0f, 0.3f);
      EXPECT_NEAR(Where(agent).y, 0.0f, 0.25f);
    }
    app.RunFrames(1);
    EXPECT_GT(Where(agent).x, 9.0f);
    EXPECT_TRUE(agent.HasDestination());
    app.RunFrames(60 * 12);
    EXPECT_NEAR(Where(agent).x, -10.0f, 0.3f);
    EXPECT_NEAR(Where(agent).z, 14.0f, 0.3f);
    // This agent ends on the spot the next case's agent walks to, so it is removed first and can't
    // stand in the way.
    agent.Object().Destroy();
    app.RunFrames(1);
  }
  NavMeshAgent& agent = Agent({-10, 0, -14});
  // A Warp to a place with no mesh in reach is refused, and the agent stays on the mesh where it
  // was.
  EXPECT_FALSE(agent.Warp({100, 0, 100}));
  EXPECT_TRUE(agent.IsOnNavMesh());
  // Put far off the mesh by hand, the agent leaves it and the object stays where it was put.
  agent.SetDestination({10, 0, -14});
  agent.GetTransform().SetPosition({100, 0, 100});
  app.RunFrames(5);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(Where(agent), (Vector3{100, 0, 100}));
  // Back over the mesh, the agent rejoins it and walks on to the destination set before it left;
  // no second SetDestination is needed, unlike after disabling.
  agent.GetTransform().SetPosition({-10, 0, -14});
  app.RunFrames(60 * 8);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_NEAR(Where(agent).x, 10.0f, 0.3f);
}

TEST_F(NavigationTest, UpdateRotationTurnsTheObjectTowardItsMotion) {
  NavMeshAgent& turning = Agent({-10, 0, -14}, "Turning");
  NavMeshAgent& fixed = Agent({-10, 0, 14}, "Fixed");
  fixed.SetUpdateRotation(false);
  turning.SetAngularSpeed(720);
  turning.SetDestination({10, 0, -14});
  fixed.SetDestination({10, 0, 14});
  app.RunFrames(60);
  // The object starts facing +z and has to turn by 90 degrees; a forward x above 0.95 means that
  // it is within about 18 degrees of its direction of motion.
  EXPECT_GT(turning.GetTransform().Forward().x, 0.95f);
  EXPECT_EQ(fixed.GetTransform().Forward(), Vector3::Forward());
}

TEST_F(NavigationTest, ManyAgentsFitOnTheMesh) {
  std::vector<NavMeshAgent*> agents;
  agents.reserve(150);
  for (int i = 0; i < 150; ++i) {
    // A grid of 15 a row: column i % 15, row i / 15 (whole rows).
    const int column = i % 15, row = i / 15;
    // The last column stands at x = -18 + 14 * 1.2 = -1.2. Its last row, at z = -7.2, is just 0.2
    // from the wall's face and so inside the clearance, which means that an agent must be able to
    // join from slightly off the mesh.
    agents.push_back(&Agent({-18.0f + static_cast<float>(column) * 1.2f, 0, -18.0f + static_cast<float>(row) * 1.2f}));
    agents.back()->SetObstacleAvoidance(i % 2 ? engine::ObstacleAvoidanceType::None
                                              : engine::ObstacleAvoidanceType::HighQuality);
  }
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->IsOnNavMesh());
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->SetDestination({10, 0, 10}));
  app.RunFrames(60);
  int moving = 0;
  for (NavMeshAgent* a : agents) moving += a->Velocity().Magnitude() > 0.1f;
  // Everyone heads for the same point, so some may be held up by others; the bound asks for two
  // thirds of them to be moving.
  EXPECT_GT(moving, 100);
}

TEST(NavigationLateStart, ASystemMadeAfterTheLoadBuildsAtItsFirstFrame) {
  engine::Application app;
  BuildLevel(app.ActiveScene());
  Block(app.ActiveScene(), "Crates", {10, 0.5f, 10}, {4, 1, 4}, false);
  app.RunFrames(2);
  GameObject& o = app.ActiveScene().CreateObject("Agent");
  o.GetTransform().SetPosition({-10, 0, 0});
  auto& agent = o.AddComponent<NavMeshAgent>();
  // No BuildNavMesh call has been made in this application: the mesh comes with the next frame,
  // which also puts the waiting agent on it.
  EXPECT_FALSE(agent.IsOnNavMesh());
  app.RunFrames(1);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({-10, 0, 10}));

  // Leaving a layer out of the mesh: the crates no longer cut it.
  auto& navigation = app.GetSystem<engine::NavigationSystem>();
  // The crates reach 2 to each side of (10, 10), so a search radius of 0.5 around their centre
  // finds no mesh.
  EXPECT_FALSE(navigation.SamplePosition({10, 0, 10}, 0.5f).has_value());
  app.ActiveScene().Find("Crates")->SetLayer(3);
  app.RunFrames(1);
  engine::NavMeshBuildSettings settings;
  // Every layer except 3 takes part. The crates keep their collider, but the build no longer sees
  // them and the floor beneath them becomes mesh.
  settings.layerMask = ~engine::LayerBit(3);
  navigation.SetSettings(settings);
  ASSERT_TRUE(navigation.BuildNavMesh());
  EXPECT_TRUE(navigation.SamplePosition({10, 0, 10}, 0.5f).has_value());
  EXPECT_TRUE(agent.IsOnNavMesh());
}

// Plays one fixed scenario and returns its trace, for comparison between runs. Each call makes its
// own application, so two runs share nothing except what the engine keeps statically, such as
// built meshes. The trace holds four floats per agent and frame, 300 * 12 * 4 = 14400 in all.
std::vector<float> CrowdRun() {
  engine::Application app(engine::Application::Settings{3, 60});
  BuildLevel(app.ActiveScene());
  app.GetSystem<engine::NavigationSystem>().BuildNavMesh();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = app.ActiveScene().CreateObject("Agent");
    o.GetTransform().SetPosition({-12.0f + static_cast<float>(i % 4), 0, -6.0f + static_cast<float>(i) * 1.1f});
    agents.push_back(&o.AddComponent<NavMeshAgent>());
    // Start z rises with i while goal z falls, so the agents have to cross each other's ways as
    // they go around the wall, which brings avoidance into the trace.
    agents.back()->SetDestination({12.0f - static_cast<float>(i % 3), 0, 6.0f - static_cast<float>(i)});
  }
  std::vector<float> trace;
  for (int frame = 0; frame < 300; ++frame) {
    app.RunFrames(1);
    // These calls fall between frames, at fixed frame numbers, so they're the same input in every
    // run.
    if (frame == 100) agents[3]->SetStopped(true);
    if (frame == 150) agents[3]->SetStopped(false);
    if (frame == 120) agents[5]->Warp({0, 0, 15});
    for (NavMeshAgent* a : agents) {
      const Vector3 p = a->GetTransform().Position();
      trace.insert(trace.end(), {p.x, p.y, p.z, a->RemainingDistance()});
    }
  }
  return trace;
}

TEST(NavigationDeterminism, TheSameInputsTwiceGiveTheSamePositions) {
  const std::vector<float> first = CrowdRun();
  const std::vector<float> second = CrowdRun();
  ASSERT_EQ(first.size(), second.size());
  // Compares the bits: a difference in the last place of a single float, or in the sign of a zero,
  // makes the test fail.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(NavigationMeshReuse, ABuildFromInputsBuiltBeforeWalksTheSame) {
  // Earlier tests in the same process may have left this level's mesh behind. Without this call
  // the first run could reuse it too, and the test would compare reuse with reuse.
  engine::NavigationSystem::ForgetBuiltMeshes();
  const std::vector<float> built = CrowdRun();
  const std::vector<float> reused = CrowdRun();
  ASSERT_EQ(built.size(), reused.size());
  EXPECT_EQ(std::memcmp(built.data(), reused.data(), built.size() * sizeof(float)), 0);
}

// The mesh of a level whose wall or settings differ from BuildLevel's, as the debug dump shows it.
std::string MeshOf(Vector3 wallCenter, bool wallWalkable, float agentRadius) {
  engine::Application app;
  Block(app.ActiveScene(), "Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
  Block(app.ActiveScene(), "Wall", wallCenter, {2, 3, 16}, wallWalkable);
  auto& navigation = app.GetSystem<engine::NavigationSystem>();
  engine::NavMeshBuildSettings settings;
  settings.agentRadius = agentRadius;
  navigation.SetSettings(settings);
  // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_TRUE(navigation.BuildNavMesh());
  return navigation.DebugJson();
}

TEST(NavigationMeshReuse, OtherCollidersOrSettingsGetTheirOwnMesh) {
  struct Case {
    const char* name;
    Vector3 wallCenter;
    bool wallWalkable;
    float agentRadius;
  };
  const Case base{"as built first", {0, 1.5f, 0}, false, 0.6f};
  const Case cases[] = {
      {"wall moved", {5, 1.5f, 0}, false, 0.6f},
      {"wall walkable", {0, 1.5f, 0}, true, 0.6f},
      {"wider agents", {0, 1.5f, 0}, false, 1.2f},
  };
  const std::string first = MeshOf(base.wallCenter, base.wallWalkable, base.agentRadius);
  // The second call has the same inputs and may be answered from the kept mesh; the dump must not
  // show any difference.
  EXPECT_EQ(MeshOf(base.wallCenter, base.wallWalkable, base.agentRadius), first);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string mesh = MeshOf(c.wallCenter, c.wallWalkable, c.agentRadius);
    EXPECT_NE(mesh, first);
    // From the second case on, the mesh kept here is the one of the case before. Handing that out
    // by mistake would pass the check against the first mesh, but not this comparison with a fresh
    // build.
    engine::NavigationSystem::ForgetBuiltMeshes();
    EXPECT_EQ(MeshOf(c.wallCenter, c.wallWalkable, c.agentRadius), mesh) << "the same as a build from nothing";
  }
}

TEST(NavigationScenes, EachLoadBuildsItsSceneMeshAndSurvivorsArePlacedOnIt) {
  engine::Application app;
  auto level = [](float size, bool obstacle) {
    // The builder runs later, when its scene is loaded, so it captures size and obstacle by value;
    // references would point to parameters that are gone by then.
    return [size, obstacle](engine::Scene& scene) {
      GameObject& floor = Block(scene, "Floor", {0, -0.5f, 0}, {size, 1, size}, true);
      floor.AddComponent<engine::NavMeshSurface>();
      if (obstacle) Block(scene, "Pillar", {0, 1, 0}, {4, 2, 4}, false);
    };
  };
  app.Scenes().Register(1, "Small", level(10, false));
  app.Scenes().Register(2, "Large", level(30, true));
  GameObject& survivor = app.ActiveScene().CreateObject("Survivor");
  survivor.GetTransform().SetPosition({3, 0, 3});
  auto& agent = survivor.AddComponent<NavMeshAgent>();
  // Must come before the first load, which would otherwise take the object away along with its
  // scene. The agent was added when there was no mesh and gets its place from the load.
  app.KeepAcrossLoads(survivor);

  ASSERT_TRUE(app.LoadSceneNow(1));
  auto& navigation = app.GetSystem<engine::NavigationSystem>();
  ASSERT_TRUE(navigation.HasNavMesh());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(navigation.SamplePosition({4, 0, 4}, 0.5f).has_value());
  // The small floor ends at 5, far more than 2 away from (12, 12); the large one reaches to 15, so
  // the same point is found after the second load.
  EXPECT_FALSE(navigation.SamplePosition({12, 0, 12}, 2.0f).has_value());

  ASSERT_TRUE(app.LoadSceneNow(2));
  ASSERT_TRUE(navigation.HasNavMesh());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(navigation.SamplePosition({12, 0, 12}, 0.5f).has_value());
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 1.0f).has_value());  // under the pillar
  // The survivor stands near (3, 3), so the straight line to this goal runs through the pillar and
  // the agent has to walk around it.
  ASSERT_TRUE(agent.SetDestination({-12, 0, -12}));
  app.RunFrames(60 * 10);
  EXPECT_NEAR(survivor.GetTransform().Position().x, -12.0f, 0.3f);
}

// The mesh only approximates the ground (its heights come in cell-height steps, and a polygon may
// span a step): an agent must still stand on the ground itself all the way.
TEST(NavigationGround, AnAgentStandsOnTheGroundOnFloorsStepsAndRamps) {
  struct Case {
    const char* name;
    void (*build)(engine::Scene&);
    Vector3 from, to;
    float highest;  // the greatest ground height along the way
  };
  // The heights follow from the boxes: -0.13 + 0.5 = 0.37 for the floor between cell heights and
  // 0.15 + 0.15 = 0.3 for the platform. A positive pitch tilts +z down, so the ramp's -10 raises
  // its far end, toward which the agent walks.
  const Case cases[] = {
      {"level floor",
       [](engine::Scene& s) {
         Block(s, "Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
       },
       {-10, 0, -3},
       {10, 0, 3},
       0},
      {"floor between cell heights",
       [](engine::Scene& s) {
         Block(s, "Floor", {0, -0.13f, 0}, {40, 1, 40}, true);
       },
       {-10, 0.37f, 0},
       {10, 0.37f, 0},
       0.37f},
      {"step onto a platform and off",
       [](engine::Scene& s) {
         Block(s, "Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
         Block(s, "Platform", {0, 0.15f, 0}, {8, 0.3f, 8}, true);
       },
       {-10, 0, 1},
       {10, 0, -1},
       0.3f},
      {"up a ramp",
       [](engine::Scene& s) {
         Block(s, "Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
         Block(s, "Ramp", {0, 0, 0}, {4, 0.4f, 14}, true)
             .GetTransform()
             .SetRotation(engine::Quaternion::Euler(-10, 0, 0));
       },
       {0, 0, -10},
       {0, 1, 4},
       0.85f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application app;
    c.build(app.ActiveScene());
    app.RunFrames(1);
    auto& navigation = app.GetSystem<engine::NavigationSystem>();
    ASSERT_TRUE(navigation.BuildNavMesh());
    GameObject& o = app.ActiveScene().CreateObject("Agent");
    o.GetTransform().SetPosition(c.from);
    auto& agent = o.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination(c.to));
    auto& physics = app.GetSystem<engine::PhysicsWorld>();
    float worst = 0, highest = -1;
    // The first 5 frames run whatever the distance says, so that the loop can't end before the
    // walk has begun; 600 frames is the limit for an agent that doesn't arrive.
    for (int frame = 0; frame < 600 && (frame < 5 || agent.RemainingDistance() > 0.1f); ++frame) {
      app.RunFrames(1);
      const Vector3 p = o.GetTransform().Position();
      engine::RaycastHit ground;
      // The ray starts 2 above the agent and is 4 long, so it finds the ground from 2 above to 2
      // below the agent's feet. The agent has no collider that could be hit instead.
      ASSERT_TRUE(physics.Raycast(p + Vector3{0, 2, 0}, {0, -1, 0}, ground, 4.0f));
      // Keeps the worst frame of the walk, not the last, so that a short dip or hover at a step's
      // edge counts as well.
      worst = std::max(worst, std::fabs(p.y - ground.point.y));
      highest = std::max(highest, p.y);
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_NEAR(highest, c.highest, 0.05f);
    EXPECT_NEAR(o.GetTransform().Position().x, agent.Destination().x, 0.3f);
    EXPECT_NEAR(o.GetTransform().Position().z, agent.Destination().z, 0.3f);
  }
}

TEST_F(NavigationTest, TheDebugDumpListsCollidersMeshAndAgents) {
  NavMeshAgent& agent = Agent({-10, 0, -14});
  agent.SetDestination({10, 0, -14});
  // Lets the path be worked out first, so that the dump shows a real remaining distance, a little
  // under 20, and not one still pending.
  app.RunFrames(3);
  const nlohmann::json dump = nlohmann::json::parse(engine::PhysicsDebugDump::Json(app));
  ASSERT_EQ(dump["physics"]["colliders"].size(), 2u);
  EXPECT_EQ(dump["physics"]["colliders"][0]["object"], "Floor");
  EXPECT_EQ(dump["physics"]["colliders"][0]["walkable"], true);
  EXPECT_EQ(dump["physics"]["colliders"][1]["walkable"], false);
  EXPECT_TRUE(dump["navigation"]["built"].get<bool>());
  EXPECT_EQ(dump["navigation"]["polygons"].size(), static_cast<size_t>(Navigation().PolygonCount()));
  EXPECT_GT(Navigation().PolygonCount(), 1);
  ASSERT_EQ(dump["navigation"]["agents"].size(), 1u);
  EXPECT_EQ(dump["navigation"]["agents"][0]["has_destination"], true);
  EXPECT_GT(dump["navigation"]["agents"][0]["remaining_distance"].get<float>(), 15.0f);

  std::string error;
  // A failed write is reported by the return value, with the path in the error text so that the
  // caller can tell which file it was.
  EXPECT_FALSE(engine::PhysicsDebugDump::TryWrite(app, "/nonexistent-dir/dump.json", error));
  EXPECT_NE(error.find("/nonexistent-dir/dump.json"), std::string::npos);
}

}  // namespace
}  // namespace navigation_test
