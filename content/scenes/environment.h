#pragma once
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// A square level floor of `size` units a side, centred at the origin, walled on all four sides.
void BuildWalledFloor(engine::Scene& scene, float size, float wallHeight);
// A box-shaped piece of static level geometry.
engine::GameObject& BuildBlock(engine::Scene& scene, const char* name, engine::Vector3 centre, engine::Vector3 size);
// The main camera, looking from `position` at `target`.
engine::GameObject& BuildMainCamera(engine::Scene& scene, engine::Vector3 position, engine::Vector3 target);

}  // namespace content
