#pragma once
// Rotations as unit quaternions. Euler angles are in degrees and apply roll (Z), then pitch (X),
// then yaw (Y), so that (0, yaw, 0) turns a character about the vertical axis.

#include <string>

#include "engine/core/Vector.h"

namespace engine {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat Euler(Vec3 degrees);
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Rotation whose forward (+Z) points along forward and whose up is as close to up as possible.
  // A zero forward gives the identity.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;

  Quat Inverse() const;
  Quat Normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  std::string ToString() const;
};

constexpr float QuatDot(const Quat& a, const Quat& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle in degrees between two rotations, 0..180.
float Angle(const Quat& a, const Quat& b);
// Rotates from towards to by at most maxDegrees; never overshoots.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Spherical interpolation, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace engine
