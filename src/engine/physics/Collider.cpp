#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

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

}  // namespace engine
