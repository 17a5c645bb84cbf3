#include "engine/rendering/Frustum.h"

#include <cmath>

namespace engine {

bool Frustum::ContainsPoint(Vec3 p) const {
  return IntersectsSphere(p, 0.0f);
}

bool Frustum::IntersectsSphere(Vec3 center, float radius) const {
  for (const Plane& plane : m_planes)
    if (plane.SignedDistance(center) < -radius) return false;
  return true;
}

bool Frustum::IntersectsBox(const Bounds& box) const {
  for (const Plane& plane : m_planes) {
    // The box's projected radius on the plane normal: the corner furthest along it decides.
    float r = box.extents.x * std::fabs(plane.normal.x) + box.extents.y * std::fabs(plane.normal.y) +
              box.extents.z * std::fabs(plane.normal.z);
    if (plane.SignedDistance(box.center) < -r) return false;
  }
  return true;
}

}  // namespace engine
