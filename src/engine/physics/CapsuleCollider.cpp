/*
 * Holds a capsule's measurements for the physics world. Centre, radius and height go through the
 * base class's checked setters; the axis is checked here.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/SettingChecks.h"

namespace engine {

void CapsuleCollider::SetCenter(Vec3 center) {
  SetShapeVector(m_center, center, "center");
}

void CapsuleCollider::SetRadius(float radius) {
  SetShapeLength(m_radius, radius, "radius");
}

void CapsuleCollider::SetHeight(float height) {
  SetShapeLength(m_height, height, "height");
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("{}: direction {} is not an axis; use 0 (X), 1 (Y) or 2 (Z). It stays {}",
               detail::NameOf(*this), axis, m_direction);
    return;
  }
  // Setting 1 on a default capsule stops here, so the world is not told to rebuild an identical
  // shape.
  if (axis == m_direction) return;
  m_direction = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = m_center;
  // Radius and height go out as stored, even when the height is below 2 × radius, for example 0.6
  // with radius 0.5.
  s.radius = m_radius;
  s.height = m_height;
  s.direction = m_direction;
  return s;
}

}  // namespace engine
