#pragma once
#include <optional>

#include "engine/navigation/nav_mesh_hit.h"

namespace engine {

// Queries on the running application's navigation mesh.
class NavMesh {
 public:
  // The nearest mesh point within `maxDistance` (world units) of `source`, or none.
  static std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance, int areaMask = ALL_AREAS);
};

}  // namespace engine
