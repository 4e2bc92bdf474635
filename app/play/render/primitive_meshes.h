#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/play/render/gl.h"

namespace play {

// The shapes everything in the world is drawn from. Sizes follow the usual unit primitives: a cube
// of side 1, a sphere of diameter 1, a cylinder and a capsule of diameter 1 and height 2, all
// centred on the origin with their axis on +y.
enum class Primitive : uint8_t { Cube, Sphere, Cylinder, Capsule, Hemisphere, Cone, COUNT };

// Positions and normals (x, y, z, nx, ny, nz per vertex) with a triangle list.
struct MeshData {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
};

MeshData BuildPrimitive(Primitive primitive);

// The primitives uploaded once, drawn by kind.
class PrimitiveMeshes {
 public:
  PrimitiveMeshes() = default;
  PrimitiveMeshes(const PrimitiveMeshes&) = delete;
  PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;
  ~PrimitiveMeshes();

  void Upload();
  // Draws with attribute 0 the position and attribute 1 the normal.
  void Draw(Primitive primitive) const;

 private:
  struct Gpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  std::array<Gpu, static_cast<size_t>(Primitive::COUNT)> _meshes{};
};

}  // namespace play
