#pragma once
// Frustum: the six planes of a camera's view volume in world space, for visibility tests. Normals
// point inwards; a point p is inside a plane when Dot(normal, p) + distance >= 0. Values are a
// snapshot: rebuild after the camera moves or changes its lens.

#include <array>

#include "engine/core/Vector.h"
#include "engine/rendering/Bounds.h"

namespace engine {

class Frustum {
 public:
  struct Plane {
    Vec3 normal;     // unit, pointing into the volume
    float distance;  // metres
    float SignedDistance(Vec3 p) const { return Dot(normal, p) + distance; }
  };
  enum Side { kLeft, kRight, kBottom, kTop, kNear, kFar };

  Frustum() = default;
  explicit Frustum(const std::array<Plane, 6>& planes) : m_planes(planes) {}

  const Plane& plane(Side side) const { return m_planes[side]; }
  // Touching counts as visible: an object grazing the edge may still cover pixels.
  bool ContainsPoint(Vec3 p) const;
  bool IntersectsSphere(Vec3 center, float radius) const;
  // Conservative: a box outside the volume but across a corner's planes may pass.
  bool IntersectsBox(const Bounds& box) const;

 private:
  std::array<Plane, 6> m_planes{};
};

}  // namespace engine
