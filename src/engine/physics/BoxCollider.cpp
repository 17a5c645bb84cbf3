/*
 * Keeps a box's centre and size and hands them to the physics world as a ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vec3 center) {
  SetShapeVector(m_center, center, "center");
}

void BoxCollider::SetSize(Vec3 size) {
  // Signs are dropped before the base setter compares, so (-1, 2, 3) over a stored (1, 2, 3)
  // counts as no change.
  SetShapeVector(m_size, {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, "size");
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = m_center;
  s.size = m_size;
  return s;
}

}  // namespace engine
