/*
 * Ties a collider component to its record in the physics world. Enabling registers it, disabling
 * unregisters it, and setters notify the world only while a record exists; before that they just
 * store the value. Derived classes route their measurements through the two SetShape helpers.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/SettingChecks.h"

namespace engine {

Collider::~Collider() {
  // OnDisabled normally took it out already; a component destroyed without its hooks must not
  // leave a dangling record behind.
  if (*m_record) PhysicsWorld::Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  if (*m_record) PhysicsWorld::ColliderKindChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return PhysicsWorld::AttachedBodyOf(*this);
}

void Collider::OnEnabled() {
  PhysicsWorld::Register(*this);
}

void Collider::OnDisabled() {
  PhysicsWorld::Unregister(*this);
}

void Collider::ShapeChanged() {
  if (*m_record) PhysicsWorld::ColliderShapeChanged(*this);
}

void Collider::SetShapeLength(float& field, float metres, std::string_view setting) {
  // Must come before the clamp: std::max(0.0f, NaN) returns 0, so a NaN would be stored as a zero
  // length.
  if (!detail::CheckFinite(*this, setting, metres, field)) return;
  metres = std::max(0.0f, metres);
  // Compares the clamped value, so -3 on a length already at 0 causes no rebuild.
  if (metres == field) return;
  field = metres;
  ShapeChanged();
}

void Collider::SetShapeVector(Vec3& field, Vec3 value, std::string_view setting) {
  if (!detail::CheckFinite(*this, setting, value, field)) return;
  if (value == field) return;
  field = value;
  ShapeChanged();
}

}  // namespace engine
