/*
 * Builds, blends and takes apart rotations held as quaternions. The constructors normalise their
 * input vectors and fall back to the identity when an axis or direction has no usable length.
 * Slerp carries the blending, and RotateTowards only turns a step in degrees into a fraction for
 * it. EulerAngles undoes Euler, so the two must keep the same axis order.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
  return AngleAxis(yaw, Vector3::Up()) * AngleAxis(pitch, Vector3::Right()) * AngleAxis(roll, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() < 1e-12f) return Identity();
  // Rotating a vector applies the quaternion on both sides, so it stores half the angle.
  float half = degrees * Mathf::DEG_TO_RAD * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  // The cross product shrinks to nothing when `up` and f are parallel. The fallback takes world up
  // unless f is itself nearly vertical, where that would vanish as well.
  if (r.SqrMagnitude() < 1e-10f) {
    // Looking straight along `up`: pick any right axis.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f);
  }
  r = r.Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one component, and the tests pick one that is well away from
  // zero. A half turn about y has trace -1 and m11 = 1, so s is 4 and y is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite vectors have no cross product to turn about, so any axis perpendicular to a serves
  // for the half turn.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product and 1 + d are the wanted quaternion scaled by twice the cosine of the half
  // angle; normalising removes the scale without any trigonometry.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float cosom = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0, s1;
  // Near-equal rotations would divide by a sine close to zero, so they blend linearly and the
  // final normalising restores unit length.
  if (cosom > 0.9995f) {
    s0 = 1 - t;
    s1 = t;
  } else {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    s0 = std::sin((1 - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::RAD_TO_DEG;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Keeps the division below away from zero. With 90 degrees to go and 30 allowed, the fraction is
  // 1/3.
  if (angle < 1e-4f) return to;
  return Slerp(from, to, Mathf::Clamp01(maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quaternion q = Normalized();
  float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
  float pitch, yaw, roll;
  // At pitch +-90 yaw and roll turn about the same axis, so roll is set to 0 and yaw takes the
  // whole turn.
  if (std::fabs(sinPitch) >= 0.99999f) {
    pitch = std::copysign(Mathf::PI / 2, sinPitch);
    yaw = 2.0f * std::atan2(q.y, q.w);
    roll = 0;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap360 = [](float radians) {
    float d = std::fmod(radians * Mathf::RAD_TO_DEG, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 rounds to 360, which would leave the range [0, 360).
    if (d >= 359.9999f) d = 0;
    return d;
  };
  return {wrap360(pitch), wrap360(yaw), wrap360(roll)};
}

}  // namespace engine
