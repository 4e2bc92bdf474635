#pragma once
#include <optional>
#include <vector>

#include "engine/navigation/nav_mesh_hit.h"

namespace engine {

// Queries on the running application's navigation mesh.
class NavMesh {
 public:
  // The nearest mesh point within `maxDistance` (world units) of `source`, or none.
  static std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance, int areaMask = ALL_AREAS);
  // The corners of the shortest walk between the mesh points nearest `from` and `to`
  // (NavigationSystem::CalculatePath); false when there is no mesh or an end is off it.
  static bool CalculatePath(Vector3 from, Vector3 to, float maxDistance, std::vector<Vector3>& corners);
};

}  // namespace engine
