#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(Vec3 center) {
  if (center == m_center) return;
  m_center = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius = std::max(0.0f, radius);
  if (radius == m_radius) return;
  m_radius = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = m_center;
  s.radius = m_radius;
  return s;
}

}  // namespace engine
