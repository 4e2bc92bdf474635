#pragma once
#include "engine/core/component.h"
#include "engine/navigation/nav_mesh_build_settings.h"

namespace engine {

// Marks a scene as having a navigation mesh and carries the settings it is built with. The mesh
// is built at each scene load from the static solid colliders: those marked walkable are ground,
// the others obstacles. With several surfaces, the first created gives the settings.
class NavMeshSurface : public Component {
 public:
  const NavMeshBuildSettings& Settings() const { return _settings; }
  void SetSettings(const NavMeshBuildSettings& settings) { _settings = settings; }
  // Builds the mesh now (for colliders placed after the load); false when nothing is walkable.
  bool BuildNavMesh();

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  NavMeshBuildSettings _settings;
};

}  // namespace engine
