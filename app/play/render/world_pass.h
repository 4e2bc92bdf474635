#pragma once
#include <string>
#include <vector>

#include "app/play/render/mat4.h"
#include "app/play/render/primitive_meshes.h"
#include "app/play/render/shader_program.h"
#include "app/play/render/view_setup.h"
#include "app/play/render/world_frame.h"

namespace play {

// Draws a WorldFrame: opaque solids, then the transparent ones back to front with blending, then
// line ribbons and effect sprites.
class WorldPass {
 public:
  WorldPass() = default;
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;
  ~WorldPass();
  bool Init(std::string& error);
  void Draw(const WorldFrame& frame, const ViewSetup& view);

 private:
  void DrawSolids(const std::vector<SolidItem>& items, const ViewSetup& view);
  void DrawGlow(const std::vector<float>& vertices, int pattern, engine::Vector2 tiling, engine::Vector2 offset);

  ShaderProgram _lit;
  ShaderProgram _glow;
  PrimitiveMeshes _meshes;
  GLuint _glowVao = 0, _glowVbo = 0;
  struct {
    GLint viewProjection, model, normalMatrix, color, pattern, light, eye, haze;
  } _litUniforms{};
  struct {
    GLint viewProjection, pattern, tiling, offset;
  } _glowUniforms{};
};

// Camera-facing strip along a polyline: (x, y, z, u, v, r, g, b, a) per vertex as a triangle list,
// u running 0 to 1 along the whole line (a texture stretched once over it, then tiled by the
// material) and v 0 to 1 across.
std::vector<float> BuildRibbon(const LineItem& line, engine::Vector3 eye);

}  // namespace play
