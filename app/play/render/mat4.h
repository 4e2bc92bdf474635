#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace play {

// A column-major 4×4 matrix, laid out as OpenGL reads it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int column) { return m[column * 4 + row]; }
  float At(int row, int column) const { return m[column * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  engine::Vector3 TransformPoint(engine::Vector3 p) const;
  engine::Vector3 TransformDirection(engine::Vector3 d) const;

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(engine::Vector3 t);
  static Mat4 Scale(engine::Vector3 s);
  static Mat4 Rotation(engine::Quaternion q);
  static Mat4 TRS(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s);
  // The engine's cameras look down +z with +x right and +y up; the projection maps that view
  // space to OpenGL clip space (vertical field of view in degrees).
  static Mat4 Perspective(float fovDegrees, float aspect, float nearClip, float farClip);
  // World to the camera's view space (its inverse pose).
  static Mat4 View(engine::Vector3 position, engine::Quaternion rotation);
  // Pixel space (origin bottom left) to clip space.
  static Mat4 Ortho(float width, float height);
  // The inverse transpose of the upper 3×3, for normals under non-uniform scale (column-major 3×3).
  void NormalMatrix(float out[9]) const;
};

}  // namespace play
