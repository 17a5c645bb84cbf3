#pragma once
// Mat4: the engine's one 4×4 float matrix: the camera's view and projection, the renderers'
// local-to-world matrices, skinning's bind poses and bone palettes. Storage is column-major
// (m[column * 4 + row]) so it can go to OpenGL as it is; points are column vectors, so A * B
// applies B first. Projections follow the world's left-handed convention: the camera looks along
// +Z of its view space and clip depth runs from -1 (near) to +1 (far).
//
// Units: whatever the inputs use (metres for the camera and nodes); angles in degrees.
// A plain value type: safe to copy to and read from any thread.

#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Transform;

class Mat4 {
 public:
  Mat4() = default;  // identity
  static Mat4 Identity() { return Mat4(); }
  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(Quat q);
  static Mat4 Scaling(Vec3 s);
  // Translation * Rotation * Scaling: scale first, then rotate, then translate, as a node's local
  // transform does.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale = Vec3::One());
  // A node's local-to-world matrix, composed along its parent chain (exact for any scale, unlike
  // the Transform's own world queries under non-uniform scale with rotation).
  static Mat4 LocalToWorld(const Transform& transform);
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
  // General inverse (projections included); a singular matrix gives the identity (and inverted
  // reports false).
  Mat4 Inverse(bool* inverted = nullptr) const;
  // The inverse of an affine matrix (TRS, view, bind poses; the bottom row is taken as 0 0 0 1),
  // cheaper than Inverse. A singular one (a zero scale) gives the identity, because a collapsed
  // bone must not blow a mesh up to infinity.
  Mat4 AffineInverse() const;
  // With the perspective divide; a point that lands on w = 0 divides by a tiny w instead.
  Vec3 MultiplyPoint(Vec3 p) const;
  // Affine part only (no divide): for TRS, view and skinning matrices.
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  // The linear part only, no translation: for directions and normals.
  Vec3 MultiplyVector(Vec3 v) const;

 private:
  std::array<float, 16> m_m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// True when every element differs by at most epsilon (for tests and tolerant checks).
bool NearlyEqual(const Mat4& a, const Mat4& b, float epsilon = 1e-4f);

}  // namespace engine
