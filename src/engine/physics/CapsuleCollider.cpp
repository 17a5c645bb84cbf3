#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void CapsuleCollider::SetCenter(Vec3 center) {
  if (center == m_center) return;
  m_center = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius = std::max(0.0f, radius);
  if (radius == m_radius) return;
  m_radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height = std::max(0.0f, height);
  if (height == m_height) return;
  m_height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    std::string where = attached() ? " on '" + node().name() + "'" : std::string();
    Log::Error("CapsuleCollider" + where + ": direction " + std::to_string(axis) +
               " is not an axis; use 0 (X), 1 (Y) or 2 (Z). It stays " + std::to_string(m_direction));
    return;
  }
  if (axis == m_direction) return;
  m_direction = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = m_center;
  s.radius = m_radius;
  s.height = m_height;
  s.direction = m_direction;
  return s;
}

}  // namespace engine
