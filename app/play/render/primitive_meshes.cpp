#include "app/play/render/primitive_meshes.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace play {

namespace {

using engine::Vector3;

constexpr int SEGMENTS = 32;  // around the axis
constexpr int RINGS = 16;     // pole to pole

struct Builder {
  MeshData data;
  uint32_t Vertex(Vector3 p, Vector3 n) {
    const uint32_t index = static_cast<uint32_t>(data.vertices.size() / 6);
    data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return index;
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { data.indices.insert(data.indices.end(), {a, b, c}); }
  // Counter-clockwise seen from the side the normals face.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A grid of rings around +y: ring(v) gives (radius, y, normal y-part scale) for v in [0, 1].
  template <class Ring>
  void Lathe(int rings, Ring ring) {
    const uint32_t first = static_cast<uint32_t>(data.vertices.size() / 6);
    for (int r = 0; r <= rings; ++r) {
      Vector3 profile, normal;  // profile: (radius, y, -); normal in the x-y half-plane
      ring(static_cast<float>(r) / static_cast<float>(rings), profile, normal);
      for (int s = 0; s <= SEGMENTS; ++s) {
        const float a = 2 * engine::Mathf::PI * static_cast<float>(s) / SEGMENTS;
        const float c = std::cos(a), sn = std::sin(a);
        Vertex({profile.x * c, profile.y, profile.x * sn}, Vector3{normal.x * c, normal.y, normal.x * sn}.Normalized());
      }
    }
    const uint32_t stride = SEGMENTS + 1;
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < SEGMENTS; ++s) {
        const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
        Quad(a, a + stride, a + stride + 1, a + 1);
      }
  }

  void Disc(float y, float radius, bool up) {
    const Vector3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t centre = Vertex({0, y, 0}, n);
    const uint32_t first = centre + 1;
    for (int s = 0; s <= SEGMENTS; ++s) {
      const float a = 2 * engine::Mathf::PI * static_cast<float>(s) / SEGMENTS;
      Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (uint32_t s = 0; s < SEGMENTS; ++s) {
      if (up) Triangle(centre, first + s + 1, first + s);
      else Triangle(centre, first + s, first + s + 1);
    }
  }
};

// From the bottom pole (v = 0) to the top (v = 1).
void SphereRing(float v, float radius, float yOffset, float fromAngle, float toAngle, Vector3& profile,
                Vector3& normal) {
  const float phi = fromAngle + (toAngle - fromAngle) * v;  // -pi/2 at the bottom
  normal = {std::cos(phi), std::sin(phi), 0};
  profile = {radius * std::cos(phi), yOffset + radius * std::sin(phi), 0};
}

MeshData Cube() {
  Builder b;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& n : normals) {
    // Two axes spanning the face, so that u × v = n.
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Vector3 v = Vector3::Cross(n, u);
    const Vector3 c = n * 0.5f;
    const uint32_t a = b.Vertex(c - u * 0.5f - v * 0.5f, n);
    const uint32_t bb = b.Vertex(c + u * 0.5f - v * 0.5f, n);
    const uint32_t cc = b.Vertex(c + u * 0.5f + v * 0.5f, n);
    const uint32_t d = b.Vertex(c - u * 0.5f + v * 0.5f, n);
    b.Quad(a, bb, cc, d);
  }
  return b.data;
}

MeshData Sphere() {
  Builder b;
  const float half = engine::Mathf::PI * 0.5f;
  b.Lathe(RINGS, [&](float v, Vector3& p, Vector3& n) { SphereRing(v, 0.5f, 0, -half, half, p, n); });
  return b.data;
}

MeshData Hemisphere() {
  // The upper half of the unit sphere, closed by a disc at y = 0.
  Builder b;
  b.Lathe(RINGS / 2,
          [&](float v, Vector3& p, Vector3& n) { SphereRing(v, 0.5f, 0, 0, engine::Mathf::PI * 0.5f, p, n); });
  b.Disc(0, 0.5f, false);
  return b.data;
}

MeshData Cylinder() {
  Builder b;
  b.Lathe(1, [](float v, Vector3& p, Vector3& n) {
    p = {0.5f, -1.0f + 2.0f * v, 0};
    n = {1, 0, 0};
  });
  b.Disc(1, 0.5f, true);
  b.Disc(-1, 0.5f, false);
  return b.data;
}

MeshData Capsule() {
  // Height 2 with end caps of radius 0.5: a straight part from y = -0.5 to 0.5.
  Builder b;
  const float half = engine::Mathf::PI * 0.5f;
  b.Lathe(RINGS / 2, [&](float v, Vector3& p, Vector3& n) { SphereRing(v, 0.5f, -0.5f, -half, 0, p, n); });
  b.Lathe(1, [](float v, Vector3& p, Vector3& n) {
    p = {0.5f, -0.5f + v, 0};
    n = {1, 0, 0};
  });
  b.Lathe(RINGS / 2, [&](float v, Vector3& p, Vector3& n) { SphereRing(v, 0.5f, 0.5f, 0, half, p, n); });
  return b.data;
}

MeshData Cone() {
  // Base of diameter 1 at y = 0, tip at y = 1.
  Builder b;
  const float slope = 0.5f;  // radius over height
  b.Lathe(1, [&](float v, Vector3& p, Vector3& n) {
    p = {0.5f * (1 - v), v, 0};
    n = Vector3{1, slope, 0}.Normalized();
  });
  b.Disc(0, 0.5f, false);
  return b.data;
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::Cube: return Cube();
    case Primitive::Sphere: return Sphere();
    case Primitive::Cylinder: return Cylinder();
    case Primitive::Capsule: return Capsule();
    case Primitive::Hemisphere: return Hemisphere();
    case Primitive::Cone: return Cone();
    case Primitive::COUNT: break;
  }
  return {};
}

PrimitiveMeshes::~PrimitiveMeshes() {
  for (Gpu& g : _meshes) {
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
  }
}

void PrimitiveMeshes::Upload() {
  for (size_t i = 0; i < _meshes.size(); ++i) {
    const MeshData data = BuildPrimitive(static_cast<Primitive>(i));
    Gpu& g = _meshes[i];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    g.count = static_cast<GLsizei>(data.indices.size());
  }
  glBindVertexArray(0);
}

void PrimitiveMeshes::Draw(Primitive primitive) const {
  const Gpu& g = _meshes[static_cast<size_t>(primitive)];
  if (!g.vao) return;
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace play
