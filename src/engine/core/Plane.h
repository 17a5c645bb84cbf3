#pragma once
// Plane: an infinite plane in 3D, for cuts and side tests. The points p on it satisfy
// Dot(normal, p) == distance; SignedDistance is positive on the side the normal points to (the
// "positive side") and negative on the other.
//
//   Plane cut = Plane::FromPoints(a, b, c);   // normal = Cross(b - a, c - a), normalised
//   bool above = cut.SignedDistance(p) > 0;
//
// Units: metres. A plain value; any thread.

#include "engine/core/Mat4.h"
#include "engine/core/Vector.h"

namespace engine {

struct Plane {
  Vec3 normal = Vec3::Up();  // unit length
  float distance = 0.0f;     // metres from the origin along normal

  constexpr Plane() = default;
  // normal need not be unit length; a zero normal gives the plane y = Dot(Up, point).
  static Plane FromNormalAndPoint(Vec3 normal, Vec3 point) {
    const Vec3 n = normal.SqrLength() > 0.0f ? normal.Normalized() : Vec3::Up();
    Plane plane;
    plane.normal = n;
    plane.distance = Dot(n, point);
    return plane;
  }
  // Through three points; the normal follows the right-hand rule of a→b→c, as Cross(b - a, c - a).
  // Points on one line leave no plane: valid() is then false (normal zero).
  static Plane FromPoints(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = Cross(b - a, c - a);
    Plane plane;
    const float length = n.Length();
    if (!(length > 1e-12f)) {
      plane.normal = Vec3::Zero();
      plane.distance = 0.0f;
      return plane;
    }
    plane.normal = n / length;
    plane.distance = Dot(plane.normal, a);
    return plane;
  }

  bool valid() const { return normal.SqrLength() > 0.5f; }
  float SignedDistance(Vec3 p) const { return Dot(normal, p) - distance; }
  Vec3 ClosestPoint(Vec3 p) const { return p - normal * SignedDistance(p); }
  Plane Flipped() const {
    Plane plane;
    plane.normal = -normal;
    plane.distance = -distance;
    return plane;
  }
  // The same plane seen through an affine matrix (e.g. world to a node's local space). The side of
  // every point is kept: SignedDistance(p) > 0 exactly when the result's SignedDistance(m·p) > 0.
  Plane Transformed(const Mat4& m) const {
    const Vec3 point = m.MultiplyPoint3x4(normal * distance);
    // Normals go through the inverse transpose of the linear part.
    const Mat4 inverse = m.AffineInverse();
    const Vec3 n{inverse(0, 0) * normal.x + inverse(1, 0) * normal.y + inverse(2, 0) * normal.z,
                 inverse(0, 1) * normal.x + inverse(1, 1) * normal.y + inverse(2, 1) * normal.z,
                 inverse(0, 2) * normal.x + inverse(1, 2) * normal.y + inverse(2, 2) * normal.z};
    return FromNormalAndPoint(n, point);
  }
};

}  // namespace engine
