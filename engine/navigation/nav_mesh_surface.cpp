/*
 * Ties a surface to the navigation system while enabled; builds go to the system, which uses the
 * settings of the earliest created registered surface.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/core/application.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

void NavMeshSurface::Enabled() { App().GetSystem<NavigationSystem>().Register(*this); }

void NavMeshSurface::Disabled() {
  if (auto* system = App().FindSystem<NavigationSystem>()) system->Unregister(*this);
}

bool NavMeshSurface::BuildNavMesh() { return App().GetSystem<NavigationSystem>().BuildNavMesh(); }

}  // namespace engine
