#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "app/play/render/mat4.h"
#include "app/play/render/primitive_meshes.h"
#include "engine/math/color.h"

namespace play {

// One primitive of a named mesh: where it sits in the mesh's own space, and which material slot
// colours it (or a fixed colour for details such as a pupil or a fuse).
struct ShapePart {
  Primitive primitive = Primitive::Cube;
  Mat4 local;
  int materialSlot = 0;
  std::optional<engine::Color> fixedColor;
};

// The content's meshes, each built from primitives. Skinned meshes are models standing on their
// origin (a fighter's body); unknown names draw as a unit cube so nothing goes missing silently.
class MeshShapes {
 public:
  static const std::vector<ShapePart>& Static(std::string_view mesh);
  static const std::vector<ShapePart>& Skinned(std::string_view mesh);
  // A capsule of total height `height` (end caps included) and radius `radius` on the local y
  // axis through `centre`: a cylinder and two spheres, so the caps stay round at any proportions.
  static void AppendCapsule(std::vector<ShapePart>& parts, engine::Vector3 centre, float radius, float height,
                            int slot);
};

}  // namespace play
