/*
 * Passes changes of centre and radius to shared shape setters; `shape()` returns a copy of both,
 * with no node scale applied.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(Vec3 center) {
  SetShapeVector(m_center, center, "center");
}

void SphereCollider::SetRadius(float radius) {
  SetShapeLength(m_radius, radius, "radius");
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = m_center;
  s.radius = m_radius;
  return s;
}

}  // namespace engine
