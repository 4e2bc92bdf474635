/*
 * Checks how an enemy patrols, what it does when no point can be found, and how its mover switches
 * the navigation agent. A spawner raises one enemy on the walled floor, and the tests read the
 * agent's destination and the enemy's position as frames run. Destinations are points round the
 * patrol centre, moved onto the navigation mesh, with a new one after each arrival.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies_fixture.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace {

using enemies_test::EnemyLevel;
using enemies_test::FlatDistance;
using Kelvane::Enemies::Enemy;

engine::NavMeshAgent& AgentOf(Enemy& enemy) { return *enemy.Object().GetComponent<engine::NavMeshAgent>(); }

TEST(EnemyMover, PatrolsRandomMeshPointsRoundItsCentre) {
  struct Case {
    const char* name;
    engine::Vector3 stand;
    engine::Vector3 centre;
    float radius;
  };
  const Case cases[] = {
      {"a wide area in the open", {4, 0, 4}, {4, 0, 4}, 6},
      {"a small area", {-6, 0, 2}, {-6, 0, 2}, 2},
      // The floor ends 20 units from the origin: points beyond the walls snap back onto the mesh.
      {"an area cut by the walls", {15, 0, 15}, {17, 0, 17}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::EnemiesRig rig;
    EnemyLevel level(
        [&](engine::Scene& scene, EnemyLevel&) { rig = EnemyLevel::AddSpawner(scene, {c.stand}, c.centre, c.radius); });
    Enemy& enemy = *rig.enemies[0];
    engine::NavMeshAgent& agent = AgentOf(enemy);
    std::vector<engine::Vector3> destinations;
    float farthest = 0;
    // 40 s at 60 frames a second, sampled after every frame so that a change of destination is not
    // missed.
    for (int frame = 0; frame < 60 * 40; ++frame) {
      level.app.RunFrames(1);
      // empty() must be tested before back(), which is not allowed on an empty vector. Only a
      // change is stored, so the size counts new points and not frames.
      if (agent.HasDestination() && (destinations.empty() || destinations.back() != agent.Destination()))
        destinations.push_back(agent.Destination());
      farthest = std::max(farthest, FlatDistance(enemy.GetTransform().Position(), c.centre));
    }
    EXPECT_GE(destinations.size(), 4u) << "a new point each time it arrives";
    for (engine::Vector3 d : destinations) {
      // A point within the radius of the centre, moved to the mesh: over flat ground that is
      // straight below or above it.
      EXPECT_LE(FlatDistance(d, c.centre), c.radius + 0.3f);
      EXPECT_TRUE(engine::NavMesh::SamplePosition(d, 0.3f).has_value()) << "on the mesh";
    }
    // The start counts too, as it may lie outside the radius. In the last case it is 2.83 units
    // from the centre, so the radius of 5 decides and the limit is 5.5.
    EXPECT_LE(farthest, std::max(c.radius, FlatDistance(c.stand, c.centre)) + 0.5f) << "it stays in its area";
  }
}

TEST(EnemyMover, APatrolCentreFarOffTheMeshGivesNoDestination) {
  content::EnemiesRig rig;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
    // The floor reaches only 20 units from the origin along x and z, so no mesh lies near a centre
    // at 200.
    rig = EnemyLevel::AddSpawner(scene, {{0, 0, 5}}, {200, 0, 200}, 3);
  });
  Enemy& enemy = *rig.enemies[0];
  level.app.RunSeconds(3);
  EXPECT_FALSE(enemy.IsDead());
  EXPECT_FALSE(AgentOf(enemy).HasDestination());
  EXPECT_FALSE(enemy.GetMover()->IsProcessMovement());
  EXPECT_LT(FlatDistance(enemy.GetTransform().Position(), {0, 0, 5}), 0.1f) << "it stands and tries again each frame";

  // Once the centre is back within reach, the next frame's try succeeds.
  enemy.GetMover()->SetPatrolCenterPosition({0, 0, 5});
  level.app.RunFrames(1);
  EXPECT_TRUE(AgentOf(enemy).HasDestination());
}

TEST(EnemyMover, StartAndStopSwitchTheAgentAndResetPositionGoesHome) {
  content::EnemiesRig rig;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
    rig = EnemyLevel::AddSpawner(scene, {{2, 0, 5}}, {2, 0, 5}, 4);
  });
  level.app.RunSeconds(2);
  Enemy& enemy = *rig.enemies[0];
  auto* mover = enemy.GetMover();
  engine::NavMeshAgent& agent = AgentOf(enemy);
  // The mover has to be under way first, or the same check after StopMove would prove nothing.
  ASSERT_TRUE(mover->IsProcessMovement());

  mover->StopMove();
  EXPECT_FALSE(agent.IsEnabled());
  EXPECT_TRUE(agent.IsStopped());
  EXPECT_FALSE(mover->IsProcessMovement()) << "a disabled agent is not moving";
  const engine::Vector3 stoppedAt = enemy.GetTransform().Position();
  level.app.RunSeconds(0.5);
  EXPECT_LT(engine::Vector3::Distance(enemy.GetTransform().Position(), stoppedAt), 1e-4f);

  mover->ResetPosition();
  // DefaultPosition is matched with the local position, so it is relative to the enemy's parent.
  EXPECT_LT(engine::Vector3::Distance(enemy.GetTransform().LocalPosition(), mover->DefaultPosition()), 1e-6f);
  mover->StartMove();
  EXPECT_TRUE(agent.IsActiveAndEnabled());
  EXPECT_FALSE(agent.IsStopped());
}

}  // namespace
