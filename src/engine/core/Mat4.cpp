/*
 * Builds, multiplies and inverts 4x4 matrices addressed as (row, column) that act on column
 * vectors, so translation sits in column 3 and the right factor of a product applies first. The
 * builders set only some entries and rely on a default Mat4 being the identity. Both inverses also
 * return that identity when the matrix cannot be inverted.
 */
#include "engine/core/Mat4.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Quat's own rotation of a vector (the same operations in the same order, so the same bits as
// q * v), written out here so that the builders below inline it: they run for every node of every
// drawn renderer and bone, each frame.
inline Vec3 Rotate(const Quat& q, Vec3 v) {
  // Holds for a unit quaternion. For 90 degrees about Y, q = (0, 0.707, 0, 0.707) and v = (0, 0,
  // 1): t = (1.414, 0, 0), t * w = (1, 0, 0) and Cross(u, t) = (0, 0, -1), which sum to (1, 0, 0).
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

// Translation * Rotation * Scaling, written out: the basis vectors are the rotated, scaled axes.
inline Mat4 BuildTRS(Vec3 position, Quat rotation, Vec3 scale) {
  const Vec3 x = Rotate(rotation, Vec3::Right()) * scale.x, y = Rotate(rotation, Vec3::Up()) * scale.y,
             z = Rotate(rotation, Vec3::Forward()) * scale.z;
  Mat4 r;
  // Each axis fills a column; the bottom row keeps the identity's 0 0 0 1.
  r(0, 0) = x.x, r(1, 0) = x.y, r(2, 0) = x.z;
  r(0, 1) = y.x, r(1, 1) = y.y, r(2, 1) = y.z;
  r(0, 2) = z.x, r(1, 2) = z.y, r(2, 2) = z.z;
  r(0, 3) = position.x, r(1, 3) = position.y, r(2, 3) = position.z;
  return r;
}
}  // namespace

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Rotation(Quat q) {
  return BuildTRS({}, q, Vec3::One());
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  return BuildTRS(position, rotation, scale);
}

Mat4 Mat4::LocalToWorld(const Transform& transform) {
  // Each ancestor multiplies from the left, so the node's own transform applies first. A child at
  // x = 3 under a parent at x = 10 with scale 2 ends up at 10 + 2 * 3 = 16.
  Mat4 m = BuildTRS(transform.localPosition(), transform.localRotation(), transform.localScale());
  for (const Transform* p = transform.parent(); p; p = p->parent())
    m = BuildTRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  // At 90 degrees f is 1, so a point as high as it is deep lands on y = 1.
  float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Mat4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // After the divide by w, depth runs from -1 at the near plane to 1 at the far plane. With planes
  // 1 and 101 the two entries are 1.02 and -2.02: depth 1 gives -1, depth 101 gives 101 / 101 = 1.
  // The planes must differ.
  r(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  r(3, 2) = 1.0f;  // w = view depth: the camera looks along +Z
  r(3, 3) = 0.0f;
  return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // The view undoes the camera's placement in reverse order: first its position, then its
  // rotation. Rotate needs a unit quaternion, hence the normalizing.
  Quat inv = rotation.Normalized().Inverse();
  return Rotation(inv) * Translation(-position);
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  return View(eye, Quat::LookRotation(target - eye, up));
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
      r(row, col) = s;
    }
  return r;
}

Mat4 Mat4::Inverse(bool* inverted) const {
  // Gauss-Jordan with partial pivoting, in double: view-projection products of far-away cameras
  // lose too much in float.
  double a[4][8];
  // The right half starts as the identity; the row operations that reduce the left half to the
  // identity turn it into the inverse.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = (*this)(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // Even the largest candidate is near zero, so the matrix counts as singular. Pass inverted to
    // tell this result from a real identity inverse.
    if (std::fabs(a[pivot][col]) < 1e-12) {
      if (inverted) *inverted = false;
      return Mat4();
    }
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
    double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    // Clearing the column above and below the pivot leaves no back substitution to do.
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Copied first, because the loop overwrites a[r][col] itself.
      double f = a[r][col];
      if (f == 0.0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = static_cast<float>(a[r][c + 4]);
  if (inverted) *inverted = true;
  return out;
}

// The bottom row is taken to be 0 0 0 1 and is not read, so a projection needs Inverse instead.
Mat4 Mat4::AffineInverse() const {
  // Invert the 3x3 part by cofactors, then carry the translation through it.
  const Mat4& m = *this;
  const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
  const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
  const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
  // Cofactors of the first row; they give the determinant and, divided by it, the inverse's first
  // column.
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  if (!(std::fabs(det) >= 1e-12f)) return Mat4();  // also a NaN determinant
  const float s = 1.0f / det;
  Mat4 r;
  r(0, 0) = A * s;
  r(0, 1) = -(b * i - c * h) * s;
  r(0, 2) = (b * f - c * e) * s;
  r(1, 0) = B * s;
  r(1, 1) = (a * i - c * g) * s;
  r(1, 2) = -(a * f - c * d) * s;
  r(2, 0) = C * s;
  r(2, 1) = -(a * h - b * g) * s;
  r(2, 2) = (a * e - b * d) * s;
  // Undoing p * M + t needs the translation passed through the inverted 3x3 part and negated:
  // scale 2 with offset 6 becomes scale 0.5 with offset -3.
  const Vec3 t = r.MultiplyVector({m(0, 3), m(1, 3), m(2, 3)});
  r(0, 3) = -t.x;
  r(1, 3) = -t.y;
  r(2, 3) = -t.z;
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Mat4& m = *this;
  float x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
  float y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
  float z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
  float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
  // Keeps the divide finite for points at zero depth while preserving the sign of w.
  if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  return {x / w, y / w, z / w};
}

// Skips the divide by w, so it matches MultiplyPoint only when the bottom row is 0 0 0 1.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  const Mat4& m = *this;
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
          m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out the translation, as suits directions and offsets.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  const Mat4& m = *this;
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

bool NearlyEqual(const Mat4& a, const Mat4& b, float epsilon) {
  // The negated test makes a NaN in either matrix count as a difference.
  for (int k = 0; k < 16; ++k)
    if (!(std::fabs(a.data()[k] - b.data()[k]) <= epsilon)) return false;
  return true;
}

}  // namespace engine
