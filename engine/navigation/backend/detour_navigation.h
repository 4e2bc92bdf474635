#pragma once
// Recast/Detour backend of the navigation system. Only engine/navigation sources include this
// file; its interface speaks the engine's types.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/navigation/nav_mesh_build_settings.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavTriangle {
  Vector3 a, b, c;
  bool walkable = false;
};

// A solid volume: the mesh has no ground inside it between minY and maxY (Recast sees only
// surfaces, so the floor enclosed by a box would otherwise be an unreachable island).
struct NavVolume {
  std::vector<Vector3> footprint;  // convex, counter-clockwise seen from above; y unused
  float minY = 0;
  float maxY = 0;
};

// The walkable triangles a mesh was built from, for the true height of the ground under a point
// (the mesh itself only approximates it), bucketed in a grid seen from above.
class NavSurfaces {
 public:
  NavSurfaces() = default;
  // Triangles that are walkable and whose normal's y exceeds `walkableNormalY`.
  NavSurfaces(const std::vector<NavTriangle>& triangles, float walkableNormalY);
  // The highest surface at (x, z) between heights lo and hi.
  bool HighestAt(float x, float z, float lo, float hi, float& height) const;

 private:
  struct Surface {
    Vector3 a, b, c;
    float inverseArea;  // of the triangle seen from above, signed
    float rim;          // barycentric slack for points on the rim
  };
  int CellOf(float v, float origin, int count) const;
  std::vector<Surface> _surfaces;
  // Cell i lists _cellItems[_cellStart[i], _cellStart[i + 1]), row by row in z.
  std::vector<uint32_t> _cellStart, _cellItems;
  float _x0 = 0, _z0 = 0, _cell = 1;
  int _nx = 0, _nz = 0;
};

struct CrowdAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float maxSpeed = 3.5f;
  float maxAcceleration = 8.0f;
  // 0 none, 1 to 4 low to high quality.
  int avoidance = 4;
};

struct CrowdAgentState {
  Vector3 position;
  Vector3 velocity;
  bool pathPending = false;
  bool hasPath = false;
  bool partial = false;
};

class DetourNavigation {
 public:
  DetourNavigation();
  ~DetourNavigation();
  DetourNavigation(const DetourNavigation&) = delete;
  DetourNavigation& operator=(const DetourNavigation&) = delete;

  // Replaces the mesh (and empties the crowd); false when the triangles give no walkable polygon.
  // Inputs built before in this process give back the mesh built then, byte for byte.
  bool Build(const std::vector<NavTriangle>& triangles, const std::vector<NavVolume>& solids,
             const NavMeshBuildSettings& settings);
  // Forgets the meshes built so far in this process.
  static void ClearBuildCache();
  void Clear();
  bool HasMesh() const { return _mesh != nullptr; }

  // Nearest mesh point in the box of `halfExtents` around `p` on polygons with one of `flags`.
  bool FindNearest(Vector3 p, Vector3 halfExtents, uint16_t flags, Vector3& nearest) const;

  // The corners of the shortest walk over the mesh from `from` to `to`, each snapped to the
  // nearest polygon in the box of `halfExtents`: the start, every turn, and the end (the
  // reachable point nearest `to` when the mesh does not reach it). `corners` is cleared first;
  // false (and no corners) when either end finds no polygon.
  bool FindPath(Vector3 from, Vector3 to, Vector3 halfExtents, uint16_t flags, std::vector<Vector3>& corners) const;

  // An empty crowd of this many slots (needs a mesh).
  void ResetCrowd(int capacity);
  int CrowdCapacity() const { return _capacity; }
  // Slot of a new agent at a point on the mesh; -1 when the crowd is full or the point is off it.
  int AddAgent(Vector3 position, const CrowdAgentParams& params);
  void RemoveAgent(int index);
  void SetAgentParams(int index, const CrowdAgentParams& params);
  bool RequestTarget(int index, Vector3 target, Vector3 halfExtents, Vector3& placed);
  void ResetTarget(int index);
  // Velocity zero at once.
  void Halt(int index);
  void Update(float dt);
  CrowdAgentState Agent(int index) const;
  // Single fields of Agent(index): the agent's record spans ten cache lines, and these read only
  // the ones they need.
  Vector3 AgentPosition(int index) const;
  Vector3 AgentVelocity(int index) const;
  bool AgentPathPending(int index) const;
  bool AgentHasPath(int index) const;
  // Asks for the lines of an agent's record that hold its position and velocity.
  void PrefetchAgent(int index) const;
  // Where an agent at this point of the mesh stands: on the walkable surface under or over it.
  Vector3 OnSurface(Vector3 meshPoint) const;
  // Along the agent's path to its target's end, in world units.
  float RemainingDistance(int index) const;
  // RemainingDistance(index) > distance, without walking the path when its two ends settle it.
  bool RemainsFartherThan(int index, float distance) const;

  // For the debug dump.
  int PolygonCount() const;
  int VertexCount() const;
  void Polygons(std::vector<std::vector<Vector3>>& out) const;
  void Bounds(Vector3& min, Vector3& max) const;

 private:
  // Runs Recast: the tile data of the mesh and its bounds.
  static bool BuildTileData(const std::vector<NavTriangle>& triangles, const std::vector<NavVolume>& solids,
                            const NavMeshBuildSettings& settings, const NavSurfaces& surfaces,
                            std::vector<unsigned char>& tile, Vector3& min, Vector3& max);
  bool Adopt(const std::vector<unsigned char>& tile, Vector3 min, Vector3 max);
  // `target` clamped onto polygon `poly` as findStraightPath clamps a path's end, kept for the
  // agent in slot `index`; null when the polygon is not on the mesh.
  const float* ClampedEnd(int index, uint64_t poly, const float* target) const;

  struct MeshDeleter {
    void operator()(dtNavMesh* p) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* p) const;
  };
  std::unique_ptr<dtNavMesh, MeshDeleter> _mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
  std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
  int _capacity = 0;
  // Per crowd slot: a target clamped onto the last polygon of its path, which stays the same while
  // the agent walks towards it. It depends on the polygon and the target alone, so a slot handed
  // to another agent keeps a correct entry; it is dropped with the mesh.
  struct ClampedTarget {
    uint64_t poly = 0;
    float target[3] = {0, 0, 0};
    float clamped[3] = {0, 0, 0};
  };
  mutable std::vector<ClampedTarget> _clampedTargets;
  Vector3 _min, _max;
  NavSurfaces _surfaces;
  // How far below and above a mesh point its surface may lie.
  float _standBelow = 0, _standAbove = 0;

  // The last few answers of FindNearest, a pure function of the mesh: a group placed at once
  // asks the same points for each member (the origin it waited at, the player's feet). Keyed by
  // the bits of the question (centre, half extents, include flags); forgotten with the mesh.
  using NearestQuestion = std::array<uint32_t, 7>;
  struct NearestAnswer {
    NearestQuestion question;
    bool found;
    Vector3 nearest;
  };
  static constexpr size_t NEAREST_ANSWERS = 4;
  mutable std::array<NearestAnswer, NEAREST_ANSWERS> _nearestAnswers{};
  mutable size_t _nearestCount = 0, _nearestNext = 0;
  void ForgetNearestAnswers() { _nearestCount = _nearestNext = 0; }
};

}  // namespace engine
