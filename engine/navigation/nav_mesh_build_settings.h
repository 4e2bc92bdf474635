#pragma once
#include <cstdint>

namespace engine {

// How the navigation mesh is voxelised and which agents it is made for (world units, degrees).
// The defaults suit human-sized agents.
struct NavMeshBuildSettings {
  // Static solid colliders on these layers make the mesh (walkable ones) or cut it (the others).
  uint32_t layerMask = 0xFFFFFFFFu;
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  float agentHeight = 2.0f;
  // The mesh keeps this far from walls and obstacles.
  float agentRadius = 0.6f;
  // Highest ledge an agent steps up.
  float agentMaxClimb = 0.9f;
  float agentMaxSlope = 45.0f;
  // Smaller islands are dropped; regions smaller than the merge size join their neighbours (cells).
  float regionMinSize = 8.0f;
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  // Height detail sampling, in cells (0 for none) and in cell heights.
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;

  bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine
