#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vec3 center) {
  if (center == m_center) return;
  m_center = center;
  ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size) {
  size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  if (size == m_size) return;
  m_size = size;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = m_center;
  s.size = m_size;
  return s;
}

}  // namespace engine
