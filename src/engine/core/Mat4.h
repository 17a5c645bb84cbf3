#pragma once
// Mat4: a 4×4 float matrix for the camera's view and projection and for whoever draws with them.
// Storage is column-major (m[column * 4 + row]) so it can go to OpenGL as it is; points are column
// vectors, so A * B applies B first. Projections follow the world's left-handed convention: the
// camera looks along +Z of its view space and clip depth runs from -1 (near) to +1 (far).
//
// Units: whatever the inputs use (metres for the camera); angles in degrees.

#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Mat4 {
 public:
  Mat4() = default;  // identity
  static Mat4 Identity() { return Mat4(); }
  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(Quat q);
  static Mat4 Scaling(Vec3 s);
  // Translation * Rotation * Scaling.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale = Vec3::One());
  // fovYDegrees in (0, 180), aspect = width / height > 0, 0 < nearPlane < farPlane (metres).
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  // World-to-view matrix of an eye at position whose forward and up follow rotation (scale ignored).
  static Mat4 View(Vec3 position, Quat rotation);
  // View matrix of an eye at eye looking at target; up must not be parallel to the view line.
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());

  float operator()(int row, int column) const { return m_m[column * 4 + row]; }
  float& operator()(int row, int column) { return m_m[column * 4 + row]; }
  const float* data() const { return m_m.data(); }

  Mat4 operator*(const Mat4& o) const;
  // General inverse; a singular matrix gives the identity (and inverted() reports false).
  Mat4 Inverse(bool* inverted = nullptr) const;
  // With the perspective divide; a point that lands on w = 0 divides by a tiny w instead.
  Vec3 MultiplyPoint(Vec3 p) const;
  // Affine part only (no divide): for TRS and view matrices.
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;

 private:
  std::array<float, 16> m_m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace engine
