#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/navigation/nav_mesh_build_settings.h"
#include "engine/navigation/nav_mesh_hit.h"

namespace engine {

class Application;
class DetourNavigation;
class NavMeshAgent;
class NavMeshSurface;

// The navigation mesh of the current scene and the crowd of agents walking it. The mesh is built
// when a scene loads (and on request, or at the first frame of a system made after the load) from
// the physics world's static solid colliders; agents
// advance in frame step 5, before routines resume, with the step clamped to 0.1 s so that a long
// frame does not throw them through walls. Mesh and crowd are rebuilt per scene; agents that
// survive a load are placed on the new mesh where they stand. A mesh is built once per process
// for the same colliders and settings: loading a scene again reuses it.
class NavigationSystem : public System {
 public:
  static constexpr float MAX_CROWD_STEP = 0.1f;

  explicit NavigationSystem(Application& app);
  ~NavigationSystem() override;

  int Order() const override { return SystemOrder::NAVIGATION; }

  // Builds the mesh now with the first surface's settings (or Settings()); false when nothing is walkable.
  bool BuildNavMesh();
  void ClearNavMesh();
  // Forgets the meshes built so far in this process, so that the next build runs in full.
  static void ForgetBuiltMeshes();
  bool HasNavMesh() const;
  // Used when no NavMeshSurface is enabled.
  const NavMeshBuildSettings& Settings() const { return _settings; }
  void SetSettings(const NavMeshBuildSettings& settings) { _settings = settings; }

  // The nearest mesh point within `maxDistance` of `source`, or none.
  std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance, int areaMask = ALL_AREAS) const;

  // The corners of the shortest walk over the mesh between the mesh points nearest `from` and
  // `to` (each searched within `maxDistance`): start, turns, end (the reachable point nearest
  // `to` when the mesh does not reach it). `corners` is cleared first and keeps its capacity, so a
  // caller that reuses it does not allocate. False, with no corners, when an end is off the mesh.
  bool CalculatePath(Vector3 from, Vector3 to, float maxDistance, std::vector<Vector3>& corners) const;

  const std::vector<NavMeshAgent*>& Agents() const { return _agents; }
  int PolygonCount() const;
  // Mesh, settings and agents as JSON, for diagnosing content.
  std::string DebugJson() const;

  void FrameAdvance(float deltaTime) override;
  void SceneLoaded(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

  // For NavMeshAgent and NavMeshSurface.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Register(NavMeshSurface& surface);
  void Unregister(NavMeshSurface& surface);
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);
  void ParametersChanged(NavMeshAgent& agent);
  void Halt(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vector3 position);
  bool PathPending(const NavMeshAgent& agent) const;
  bool HasPath(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  bool RemainsFartherThan(const NavMeshAgent& agent, float distance) const;
  Vector3 Velocity(const NavMeshAgent& agent) const;

 private:
  const NavMeshBuildSettings& ActiveSettings() const;
  // Asks for the memory of the agents a few places after place i (and their crowd records).
  void PrefetchAgents(size_t i, bool crowdRecords) const;
  bool TryPlace(NavMeshAgent& agent, Vector3 near);
  void GrowCrowd();
  void ApplyParameters(NavMeshAgent& agent, bool force);
  void FollowExternalMove(NavMeshAgent& agent);

  Application& _app;
  NavMeshBuildSettings _settings;
  std::unique_ptr<DetourNavigation> _nav;
  std::vector<NavMeshAgent*> _agents;
  std::vector<NavMeshSurface*> _surfaces;
  // A build was tried for the current scene (at its load, on request, or at the first advance).
  bool _meshAttempted = false;
};

}  // namespace engine
