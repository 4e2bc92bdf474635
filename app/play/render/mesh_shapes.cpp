#include "app/play/render/mesh_shapes.h"

#include <algorithm>
#include <map>
#include <string>

namespace play {

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

ShapePart Part(Primitive primitive, Vector3 position, Vector3 scale, int slot = 0, std::optional<Color> color = {},
               Quaternion rotation = Quaternion::Identity()) {
  return {primitive, Mat4::TRS(position, rotation, scale), slot, color};
}

// Lying along +z (a barrel or a tube).
const Quaternion ALONG_Z = Quaternion::Euler(90, 0, 0);

using Table = std::map<std::string, std::vector<ShapePart>, std::less<>>;

Table BuildStatic() {
  Table t;
  t["cube"] = {Part(Primitive::Cube, {}, Vector3::One())};
  t["sphere"] = {Part(Primitive::Sphere, {}, Vector3::One())};
  t["cylinder"] = {Part(Primitive::Cylinder, {}, Vector3::One())};
  t["capsule"] = {Part(Primitive::Capsule, {}, Vector3::One())};
  t["bomb"] = {Part(Primitive::Sphere, {}, Vector3::One() * 0.9f),
               Part(Primitive::Cylinder, {0, 0.45f, 0}, {0.28f, 0.08f, 0.28f}, 0, Color{0.25f, 0.25f, 0.28f}),
               Part(Primitive::Cylinder, {0, 0.6f, 0}, {0.05f, 0.1f, 0.05f}, 0, Color{0.55f, 0.4f, 0.25f}),
               Part(Primitive::Sphere, {0, 0.72f, 0}, Vector3::One() * 0.12f, 0, Color{1, 0.75f, 0.2f})};
  t["drone"] = {Part(Primitive::Sphere, {}, {1, 0.45f, 1}),
                Part(Primitive::Sphere, {0, 0, 0.32f}, {0.3f, 0.2f, 0.3f}, 0, Color{0.15f, 0.2f, 0.3f})};
  for (int i = 0; i < 4; ++i) {
    const float x = (i & 1) ? 0.55f : -0.55f, z = (i & 2) ? 0.55f : -0.55f;
    t["drone"].push_back(Part(Primitive::Cube, {x * 0.5f, 0.05f, z * 0.5f}, {0.08f, 0.05f, 0.08f}, 0,
                              Color{0.3f, 0.3f, 0.32f}, Quaternion::Euler(0, 45, 0)));
    t["drone"].push_back(
        Part(Primitive::Cylinder, {x, 0.12f, z}, {0.45f, 0.015f, 0.45f}, 0, Color{0.85f, 0.88f, 0.92f}));
  }
  // An eyeball looking along +z: white, a coloured iris from the material, a black pupil.
  t["enemy_eye"] = {Part(Primitive::Sphere, {}, Vector3::One(), 0, Color{0.96f, 0.95f, 0.92f}),
                    Part(Primitive::Sphere, {0, 0, 0.4f}, {0.55f, 0.55f, 0.25f}),
                    Part(Primitive::Sphere, {0, 0, 0.47f}, {0.26f, 0.26f, 0.1f}, 0, Color{0.05f, 0.05f, 0.05f})};
  t["flamethrower"] = {
      Part(Primitive::Cylinder, {0, 0, 0.2f}, {0.12f, 0.35f, 0.12f}, 0, {}, ALONG_Z),
      Part(Primitive::Cylinder, {0, 0, 0.58f}, {0.18f, 0.04f, 0.18f}, 0, Color{0.2f, 0.2f, 0.2f}, ALONG_Z),
      Part(Primitive::Capsule, {0, 0.16f, -0.05f}, {0.2f, 0.2f, 0.2f}, 0, Color{0.85f, 0.2f, 0.15f}, ALONG_Z)};
  return t;
}

std::vector<ShapePart> Gun(float length, float height) {
  return {Part(Primitive::Cube, {0, 0, length * 0.5f - 0.05f}, {0.07f, height, length}),
          Part(Primitive::Cube, {0, -height, 0.0f}, {0.06f, height * 1.4f, 0.08f}, 0, Color{0.15f, 0.15f, 0.15f}),
          Part(Primitive::Cylinder, {0, height * 0.2f, length - 0.02f}, {0.04f, 0.05f, 0.04f}, 0,
               Color{0.1f, 0.1f, 0.1f}, ALONG_Z)};
}

Table BuildSkinned() {
  Table t;
  // A fighter's body stands on its origin; the head sphere sits above it.
  std::vector<ShapePart> body;
  MeshShapes::AppendCapsule(body, {0, 0.75f, 0}, 0.44f, 1.45f, 0);
  body.push_back(Part(Primitive::Cylinder, {0, 0.72f, 0}, {0.92f, 0.07f, 0.92f}, 1));
  body.push_back(Part(Primitive::Capsule, {0.46f, 0.85f, 0}, {0.2f, 0.22f, 0.2f}, 1, {}, Quaternion::Euler(0, 0, 20)));
  body.push_back(
      Part(Primitive::Capsule, {-0.46f, 0.85f, 0}, {0.2f, 0.22f, 0.2f}, 1, {}, Quaternion::Euler(0, 0, -20)));
  t["capsule"] = body;
  t["sphere"] = {Part(Primitive::Sphere, {}, Vector3::One())};
  t["pistol"] = Gun(0.3f, 0.12f);
  t["smg"] = Gun(0.5f, 0.13f);
  t["assault_rifle"] = Gun(0.8f, 0.12f);
  return t;
}

const std::vector<ShapePart>* Find(const Table& table, std::string_view mesh) {
  auto it = table.find(mesh);
  return it == table.end() ? nullptr : &it->second;
}

const std::vector<ShapePart>& Fallback() {
  static const std::vector<ShapePart> cube = {Part(Primitive::Cube, {}, Vector3::One())};
  return cube;
}

const Table& StaticTable() {
  static const Table table = BuildStatic();
  return table;
}

}  // namespace

const std::vector<ShapePart>& MeshShapes::Static(std::string_view mesh) {
  const auto* parts = Find(StaticTable(), mesh);
  return parts ? *parts : Fallback();
}

const std::vector<ShapePart>& MeshShapes::Skinned(std::string_view mesh) {
  static const Table table = BuildSkinned();
  // A skinned mesh the models do not know may still be one of the static shapes.
  const auto* parts = Find(table, mesh);
  return parts ? *parts : Static(mesh);
}

void MeshShapes::AppendCapsule(std::vector<ShapePart>& parts, Vector3 centre, float radius, float height, int slot) {
  const float straight = std::max(0.0f, height - 2 * radius);
  const float d = 2 * radius;
  parts.push_back(Part(Primitive::Cylinder, centre, {d, straight * 0.5f, d}, slot));
  parts.push_back(Part(Primitive::Sphere, centre + Vector3{0, straight * 0.5f, 0}, {d, d, d}, slot));
  parts.push_back(Part(Primitive::Sphere, centre - Vector3{0, straight * 0.5f, 0}, {d, d, d}, slot));
}

}  // namespace play
