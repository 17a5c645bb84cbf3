/*
 * Stores a joint's settings and passes changes on to the physics world, which does the actual
 * constraining. Enabling registers the joint and disabling unregisters it. Setters refuse
 * non-finite numbers, clamp angles and then call Changed, without comparing against the old value,
 * so setting the same value again still notifies the world.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/SettingChecks.h"

namespace engine {

using detail::CheckFinite;

CharacterJoint::~CharacterJoint() {
  // Covers destruction without OnDisabled: a record left behind would keep pointing at this
  // component.
  if (*m_record) PhysicsWorld::Unregister(*this);
}

void CharacterJoint::SetConnectedBody(Handle<Rigidbody> body) {
  m_connectedBody = body;
  Changed();
}

void CharacterJoint::SetAnchor(Vec3 anchor) {
  if (!CheckFinite(*this, "anchor", anchor, m_anchor)) return;
  m_anchor = anchor;
  Changed();
}

void CharacterJoint::SetAxis(Vec3 axis) {
  if (!CheckFinite(*this, "axis", axis, m_axis)) return;
  m_axis = axis;
  Changed();
}

void CharacterJoint::SetSwingAxis(Vec3 axis) {
  if (!CheckFinite(*this, "swingAxis", axis, m_swingAxis)) return;
  m_swingAxis = axis;
  Changed();
}

void CharacterJoint::SetEnableCollision(bool enable) {
  m_enableCollision = enable;
  Changed();
}

void CharacterJoint::SetLowTwistLimit(float degrees) {
  if (!CheckFinite(*this, "lowTwistLimit", degrees, m_lowTwistLimit)) return;
  m_lowTwistLimit = std::clamp(degrees, -180.0f, 180.0f);
  // Keeps low <= high by moving the other limit along. From the defaults -20 and 70, a low of 90
  // makes both 90; a following high of 100 then gives 90 to 100.
  if (m_highTwistLimit < m_lowTwistLimit) m_highTwistLimit = m_lowTwistLimit;
  Changed();
}

void CharacterJoint::SetHighTwistLimit(float degrees) {
  if (!CheckFinite(*this, "highTwistLimit", degrees, m_highTwistLimit)) return;
  m_highTwistLimit = std::clamp(degrees, -180.0f, 180.0f);
  if (m_lowTwistLimit > m_highTwistLimit) m_lowTwistLimit = m_highTwistLimit;
  Changed();
}

void CharacterJoint::SetSwing1Limit(float degrees) {
  if (!CheckFinite(*this, "swing1Limit", degrees, m_swing1Limit)) return;
  m_swing1Limit = std::clamp(degrees, 0.0f, 180.0f);
  Changed();
}

void CharacterJoint::SetSwing2Limit(float degrees) {
  if (!CheckFinite(*this, "swing2Limit", degrees, m_swing2Limit)) return;
  m_swing2Limit = std::clamp(degrees, 0.0f, 180.0f);
  Changed();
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
  // The rest pose was measured against this partner, so it must be remapped together with the
  // connected body; otherwise a copy's two handles could name different bodies.
  remap.Apply(m_rest.partner);
}

void CharacterJoint::Changed() {
  // Without a record the joint is not registered, and the new value simply waits in its field.
  if (*m_record) PhysicsWorld::JointChanged(*this);
}

}  // namespace engine
