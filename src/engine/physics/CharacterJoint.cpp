#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

float Clamp(float degrees, float low, float high) {
  return std::isfinite(degrees) ? std::clamp(degrees, low, high) : 0.0f;
}

}  // namespace

CharacterJoint::~CharacterJoint() {
  if (*m_record) PhysicsWorld::Unregister(*this);
}

void CharacterJoint::SetConnectedBody(Handle<Rigidbody> body) {
  m_connectedBody = body;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetAnchor(Vec3 anchor) {
  m_anchor = anchor;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetAxis(Vec3 axis) {
  m_axis = axis;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetSwingAxis(Vec3 axis) {
  m_swingAxis = axis;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetEnableCollision(bool enable) {
  m_enableCollision = enable;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetLowTwistLimit(float degrees) {
  m_lowTwistLimit = Clamp(degrees, -180.0f, 180.0f);
  if (m_highTwistLimit < m_lowTwistLimit) m_highTwistLimit = m_lowTwistLimit;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetHighTwistLimit(float degrees) {
  m_highTwistLimit = Clamp(degrees, -180.0f, 180.0f);
  if (m_lowTwistLimit > m_highTwistLimit) m_lowTwistLimit = m_highTwistLimit;
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetSwing1Limit(float degrees) {
  m_swing1Limit = Clamp(degrees, 0.0f, 180.0f);
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

void CharacterJoint::SetSwing2Limit(float degrees) {
  m_swing2Limit = Clamp(degrees, 0.0f, 180.0f);
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

bool CharacterJoint::connected() const {
  return PhysicsWorld::JointConnected(*this);
}

void CharacterJoint::OnEnabled() {
  PhysicsWorld::Register(*this);
}

void CharacterJoint::OnDisabled() {
  PhysicsWorld::Unregister(*this);
}

void CharacterJoint::RemapReferences(const ObjectRemap& remap) {
  remap.Apply(m_connectedBody);
}

}  // namespace engine
