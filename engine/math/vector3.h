/*
 * The three-component float vector that positions, directions and Euler angles are passed in.
 * Arithmetic works component by component, and the static functions build projections, angles and
 * limited steps from Dot, Cross and Magnitude. Functions that divide by a length test it first and
 * return a fixed result for degenerate input, so callers get zero or the target instead of NaN
 * from a zero vector.
 */
#pragma once
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// +y up, +z forward, +x right.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  // 0 is x, 1 is y, and every other index reaches z.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Lengths up to 1e-5 give the zero vector. Quaternion's constructors test for exactly that
  // result to detect an unusable direction.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(Up, Forward) is Right, and swapping them gives
  // Left.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Lands exactly on the target once it is within reach, so repeated steps do not overshoot: from
  // 0 towards 10 along z, a maxDelta of 3 gives 3, 6, 9, 10. The second test keeps the division
  // away from a zero length.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    if (m <= maxDelta || m < 1e-7f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(Vector3 v, float max) {
    float m = v.Magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
  }
  // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0, 2,
  // 0) is 6 / 4 times the normal, (0, 3, 0). A zero normal projects to zero, so ProjectOnPlane
  // then returns v unchanged.
  static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
    float d = Dot(onNormal, onNormal);
    return d < 1e-12f ? Zero() : onNormal * (Dot(v, onNormal) / d);
  }
  static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  // Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to) {
    float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (d < 1e-12f) return 0;
    // Rounding can push the cosine slightly past 1, where acos would give NaN; hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::RAD_TO_DEG;
  }
  // Angle in degrees from `from` to `to`, positive when turning clockwise seen from +axis (yaw: +z toward +x).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // The cross product points along +axis for a clockwise turn: Forward to Right about Up gives
    // +90. A dot product of exactly zero counts as positive.
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
  }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
