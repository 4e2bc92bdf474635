#include "app/play/render/mat4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace play {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
      r.At(row, column) = sum;
    }
  return r;
}

engine::Vector3 Mat4::TransformPoint(engine::Vector3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

engine::Vector3 Mat4::TransformDirection(engine::Vector3 d) const {
  return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z, At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
          At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

Mat4 Mat4::Translation(engine::Vector3 t) {
  Mat4 r;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scale(engine::Vector3 s) {
  Mat4 r;
  r.At(0, 0) = s.x;
  r.At(1, 1) = s.y;
  r.At(2, 2) = s.z;
  return r;
}

Mat4 Mat4::Rotation(engine::Quaternion q) {
  // Columns are the rotated axes, so the matrix agrees with the engine's q * v.
  const engine::Vector3 axes[3] = {q * engine::Vector3::Right(), q * engine::Vector3::Up(),
                                   q * engine::Vector3::Forward()};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.At(0, c) = axes[c].x;
    r.At(1, c) = axes[c].y;
    r.At(2, c) = axes[c].z;
  }
  return r;
}

Mat4 Mat4::TRS(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s) {
  return Translation(t) * Rotation(q) * Scale(s);
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fovDegrees * 0.5f * engine::Mathf::DEG_TO_RAD);
  Mat4 r;
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // View z grows away from the camera: w = z, and depth runs from -1 at near to +1 at far.
  r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  r.At(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
  r.At(3, 2) = 1.0f;
  r.At(3, 3) = 0.0f;
  return r;
}

Mat4 Mat4::View(engine::Vector3 position, engine::Quaternion rotation) {
  return Rotation(engine::Quaternion::Inverse(rotation)) * Translation(-position);
}

Mat4 Mat4::Ortho(float width, float height) {
  Mat4 r;
  r.At(0, 0) = width > 0 ? 2.0f / width : 1.0f;
  r.At(1, 1) = height > 0 ? 2.0f / height : 1.0f;
  r.At(0, 3) = -1.0f;
  r.At(1, 3) = -1.0f;
  return r;
}

void Mat4::NormalMatrix(float out[9]) const {
  const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
  const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
  const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  const float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // The inverse transpose is the cofactor matrix over the determinant; stored column-major.
  const float cof[3][3] = {{e * i - f * h, -(d * i - f * g), d * h - e * g},
                           {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                           {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) out[column * 3 + row] = cof[row][column] * inv;
}

}  // namespace play
