#include "content/scenes/environment.h"

#include "engine/camera/camera.h"
#include "engine/core/scene.h"

namespace content {

using engine::Vector3;

engine::GameObject& BuildBlock(engine::Scene& scene, const char* name, Vector3 centre, Vector3 size) {
  engine::GameObject& block = scene.CreateObject(name);
  block.GetTransform().SetPosition(centre);
  block.GetTransform().SetLocalScale(size);
  return block;
}

void BuildWalledFloor(engine::Scene& scene, float size, float wallHeight) {
  const float half = size * 0.5f;
  const float thickness = 1.0f;
  BuildBlock(scene, "Ground", {0, -0.5f, 0}, {size, 1.0f, size});
  BuildBlock(scene, "WallNorth", {0, wallHeight * 0.5f, half + thickness * 0.5f}, {size + 2 * thickness, wallHeight, thickness});
  BuildBlock(scene, "WallSouth", {0, wallHeight * 0.5f, -half - thickness * 0.5f}, {size + 2 * thickness, wallHeight, thickness});
  BuildBlock(scene, "WallEast", {half + thickness * 0.5f, wallHeight * 0.5f, 0}, {thickness, wallHeight, size});
  BuildBlock(scene, "WallWest", {-half - thickness * 0.5f, wallHeight * 0.5f, 0}, {thickness, wallHeight, size});
}

engine::GameObject& BuildMainCamera(engine::Scene& scene, Vector3 position, Vector3 target) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition(position);
  camera.GetTransform().LookAt(target);
  camera.AddComponent<engine::Camera>();
  return camera;
}

}  // namespace content
