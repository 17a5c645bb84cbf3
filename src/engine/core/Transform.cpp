/*
 * Derives world-space values from a node's local position, rotation and scale by recursing up the
 * parent chain. Nothing is cached, so a moved parent shows in the next query, and each query costs
 * more the deeper the node sits. The setters invert the parent's transform and store only local
 * values.
 */
#include "engine/core/Transform.h"

#include "engine/core/Node.h"

namespace engine {

Transform* Transform::parent() const {
  Node* p = m_node.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return m_localPosition;
  return p->TransformPoint(m_localPosition);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * m_localRotation).Normalized() : m_localRotation;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Scale(p->lossyScale(), m_localScale) : m_localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then translate: with position (1,0,0), scale 2 and no rotation, local
  // (3,0,0) becomes (7,0,0).
  return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().Inverse() * (world - position());
  // An axis with zero scale has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  m_localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  m_localRotation = p ? (p->rotation().Inverse() * world).Normalized() : world.Normalized();
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 dir = worldPoint - position();
  // Closer than a micrometre there is no usable direction, so the rotation stays.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

void Transform::Rotate(Vec3 eulerDegrees) {
  SetLocalRotation(m_localRotation * Quat::Euler(eulerDegrees));
}

void Transform::CopyLocalFrom(const Transform& other) {
  m_localPosition = other.m_localPosition;
  m_localRotation = other.m_localRotation;
  m_localScale = other.m_localScale;
}

}  // namespace engine
