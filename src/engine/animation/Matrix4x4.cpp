/*
 * Builds affine matrices from translation, rotation and scale, chains them, applies them and
 * inverts them. TRS makes one node's matrix, LocalToWorld multiplies such matrices up the parent
 * chain, and Inverse undoes the result. The bottom row stays 0, 0, 0, 1 throughout, which lets the
 * point and vector products skip it.
 */
#include "engine/animation/Matrix4x4.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vec3 translation, Quat rotation, Vec3 scale) {
  // Rotating the basis keeps the matrix consistent with Quat's own vector rotation.
  const Vec3 axes[3] = {rotation * (Vec3::Right() * scale.x), rotation * (Vec3::Up() * scale.y),
                        rotation * (Vec3::Forward() * scale.z)};
  Matrix4x4 r;
  for (int c = 0; c < 3; ++c) {
    r.At(0, c) = axes[c].x;
    r.At(1, c) = axes[c].y;
    r.At(2, c) = axes[c].z;
  }
  r.At(0, 3) = translation.x;
  r.At(1, 3) = translation.y;
  r.At(2, 3) = translation.z;
  return r;
}

// Starts at the node and puts each parent on the left, so a point meets the node's own transform
// first and the root's last.
Matrix4x4 Matrix4x4::LocalToWorld(const Transform& transform) {
  Matrix4x4 result = TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
  for (const Transform* p = transform.parent(); p; p = p->parent())
    result = TRS(p->localPosition(), p->localRotation(), p->localScale()) * result;
  return result;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
      r.At(row, col) = sum;
    }
  return r;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Affine: invert the 3x3 part by cofactors, then carry the translation through it.
  const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
  const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
  const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
  // The minus sign of the middle cofactor is already inside B, so the determinant is a plain sum.
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // A uniform scale enters cubed: 0.001 gives about 1e-9 and is inverted, 0.00001 gives about
  // 1e-15 and yields the identity.
  if (std::abs(det) < 1e-12f) return Identity();
  const float s = 1.0f / det;
  Matrix4x4 r;
  r.At(0, 0) = A * s;
  r.At(0, 1) = -(b * i - c * h) * s;
  r.At(0, 2) = (b * f - c * e) * s;
  r.At(1, 0) = B * s;
  r.At(1, 1) = (a * i - c * g) * s;
  r.At(1, 2) = -(a * f - c * d) * s;
  r.At(2, 0) = C * s;
  r.At(2, 1) = -(a * h - b * g) * s;
  r.At(2, 2) = (a * e - b * d) * s;
  // From p' = A * p + t follows p = inverse(A) * p' - inverse(A) * t. Scale 2 with translation 6
  // inverts to scale 0.5 with translation -3.
  const Vec3 t = r.MultiplyVector({At(0, 3), At(1, 3), At(2, 3)});
  r.At(0, 3) = -t.x;
  r.At(1, 3) = -t.y;
  r.At(2, 3) = -t.z;
  return r;
}

bool NearlyEqual(const Matrix4x4& a, const Matrix4x4& b, float epsilon) {
  for (int k = 0; k < 16; ++k)
    if (std::abs(a.m[k] - b.m[k]) > epsilon) return false;
  return true;
}

}  // namespace engine
