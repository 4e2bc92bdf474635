/*
 * Lays out level geometry from scaled unit boxes and places the camera that looks at it.
 * BuildWalledFloor goes through BuildBlock for its ground and its four walls, then changes the
 * ground's layer and makes it walkable. Scene builders also call BuildBlock directly for platforms
 * and cover, and use the returned reference to adjust the block further.
 */
#include "content/scenes/environment.h"

#include "content/layers.h"
#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"

namespace content {

using engine::Vector3;

engine::GameObject& BuildBlock(engine::Scene& scene, const char* name, Vector3 centre, Vector3 size) {
  engine::GameObject& block = scene.CreateObject(name);
  block.GetTransform().SetPosition(centre);
  block.GetTransform().SetLocalScale(size);
  block.SetLayer(Layers::ENVIRONMENT);
  // A unit box: the object's scale gives it the block's size.
  block.AddComponent<engine::BoxCollider>();
  return block;
}

void BuildWalledFloor(engine::Scene& scene, float size, float wallHeight) {
  const float half = size * 0.5f;
  const float thickness = 1.0f;
  // Centred half a unit down with a height of 1, so the top face lies at y = 0, where the walls
  // start.
  engine::GameObject& ground = BuildBlock(scene, "Ground", {0, -0.5f, 0}, {size, 1.0f, size});
  // Replaces the environment layer that BuildBlock has just set.
  ground.SetLayer(Layers::GROUND);
  ground.GetComponent<engine::BoxCollider>()->SetWalkable(true);
  // The level's navigation mesh is built from its walkable ground at load.
  ground.AddComponent<engine::NavMeshSurface>();
  // The walls stand outside the floor: with size 60 this one is centred at z = 30.5 and spans 30
  // to 31. North and south are 62 long, to close the corners that the 60 long east and west walls
  // leave open.
  BuildBlock(scene, "WallNorth", {0, wallHeight * 0.5f, half + thickness * 0.5f},
             {size + 2 * thickness, wallHeight, thickness});
  BuildBlock(scene, "WallSouth", {0, wallHeight * 0.5f, -half - thickness * 0.5f},
             {size + 2 * thickness, wallHeight, thickness});
  BuildBlock(scene, "WallEast", {half + thickness * 0.5f, wallHeight * 0.5f, 0}, {thickness, wallHeight, size});
  BuildBlock(scene, "WallWest", {-half - thickness * 0.5f, wallHeight * 0.5f, 0}, {thickness, wallHeight, size});
}

engine::GameObject& BuildMainCamera(engine::Scene& scene, Vector3 position, Vector3 target) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition(position);
  // Turned only once it is in place, since the direction to the target depends on the position.
  camera.GetTransform().LookAt(target);
  camera.AddComponent<engine::Camera>();
  return camera;
}

}  // namespace content
