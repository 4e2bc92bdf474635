/*
 * Forwards static queries to the current application's NavigationSystem, looked up anew on each
 * call; without one, a query finds nothing.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/core/application.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 source, float maxDistance, int areaMask) {
  const NavigationSystem* system = Application::Current().FindSystem<NavigationSystem>();
  return system ? system->SamplePosition(source, maxDistance, areaMask) : std::nullopt;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, float maxDistance, std::vector<Vector3>& corners) {
  // Cleared before the lookup, so corners from an earlier call do not survive when there is no
  // system.
  corners.clear();
  const NavigationSystem* system = Application::Current().FindSystem<NavigationSystem>();
  return system && system->CalculatePath(from, to, maxDistance, corners);
}

}  // namespace engine
