#pragma once
#include <vector>

#include "app/play/render/mat4.h"
#include "app/play/render/primitive_meshes.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace play {

// How a solid's surface is shaded beyond its colour.
enum class SurfacePattern : int { Plain = 0, Ground = 1, Volume = 2 };
// The procedural stand-ins for line textures.
enum class LinePattern : int { Beam = 0, Arrow = 1 };

struct SolidItem {
  Primitive primitive = Primitive::Cube;
  Mat4 model;
  engine::Color color;
  SurfacePattern pattern = SurfacePattern::Plain;
  float viewDepth = 0;  // along the camera's forward, for back-to-front sorting
};

struct LineItem {
  std::vector<engine::Vector3> points;  // world space
  float width = 0.1f;
  engine::Color color;
  LinePattern pattern = LinePattern::Beam;
  engine::Vector2 tiling{1, 1};
  engine::Vector2 offset;
  float viewDepth = 0;
};

struct BillboardItem {
  engine::Vector3 position;
  float size = 0.2f;  // world units across
  engine::Color color;
};

// Everything of the world to draw this frame, gathered from the scenes.
struct WorldFrame {
  std::vector<SolidItem> opaque;
  std::vector<SolidItem> transparent;  // sorted back to front
  std::vector<LineItem> lines;
  std::vector<BillboardItem> billboards;
};

}  // namespace play
