#pragma once
// A 4x4 affine transform for skinning: bind poses and bone-to-mesh matrices. Column-major, acting on
// column vectors (p' = M * p). Units follow what it is built from (metres, unit quaternions).
// Plain value type; safe to copy to and read from any thread.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

class Transform;

struct Matrix4x4 {
  // m[column * 4 + row]; identity by default.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  // Scale first, then rotate, then translate: what a node's local transform does.
  static Matrix4x4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
  // The node's local-to-world matrix, composed along the parent chain (exact for any scale).
  static Matrix4x4 LocalToWorld(const Transform& transform);

  float At(int row, int column) const { return m[column * 4 + row]; }
  float& At(int row, int column) { return m[column * 4 + row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  // Ignores the translation (for directions and normals).
  Vec3 MultiplyVector(Vec3 v) const;
  // The inverse of an affine matrix; a singular one (a zero scale) gives the identity, because a
  // collapsed bone must not blow a mesh up to infinity.
  Matrix4x4 Inverse() const;
};

// True when every element differs by at most epsilon (for tests and tolerant checks).
bool NearlyEqual(const Matrix4x4& a, const Matrix4x4& b, float epsilon = 1e-4f);

}  // namespace engine
