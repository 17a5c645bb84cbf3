/*
 * Keeps a body's settings in the component and passes them on to its Bullet body once there is
 * one. Setters check the value, store it and call SettingsChanged, which reaches the world only
 * while a record exists. Velocities, forces and sleep act directly on the Bullet body that Live
 * returns, and most of them skip kinematic bodies. Moves are only stored here and reported to the
 * world, which applies them to the node at the next step. Enabling registers the component and
 * disabling unregisters it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Node.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletBridge.h"
#include "engine/physics/internal/SettingChecks.h"

namespace engine {
namespace {

// Null both without a record and while the record's body is out of the world, so callers need one
// test before touching Bullet.
btRigidBody* Live(detail::BodyRecord* record) {
  return record && record->inWorld ? record->body.get() : nullptr;
}

using detail::CheckFinite;
using detail::CheckPositive;

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Forces and moves come from code: a value that is not finite there is a bug in the caller.
bool FiniteArgument(const Rigidbody& body, const char* call, Vec3 v) {
  SPINFORGE_ASSERT(Finite(v), "{}: {}({}) is not finite", detail::NameOf(body), call, v.ToString());
  return Finite(v);
}

}  // namespace

Rigidbody::~Rigidbody() {
  // A record still present here means the world still knows this component, so it is unregistered
  // before its memory goes.
  if (*m_record) PhysicsWorld::Unregister(*this);
}

void Rigidbody::SetMass(float kilograms) {
  if (!CheckFinite(*this, "mass", kilograms, m_mass)) return;
  // The finite check must come first, since clamp would let NaN through. A mass of 0 becomes 1e-7,
  // because Bullet treats zero mass as a static body.
  kilograms = std::clamp(kilograms, 1e-7f, 1e9f);
  if (kilograms == m_mass) return;
  m_mass = kilograms;
  SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) {
  if (!CheckFinite(*this, "drag", perSecond, m_drag)) return;
  // Negative drag becomes 0. NaN would also turn into 0 here, which is why it is rejected above
  // and the old value kept.
  m_drag = std::max(0.0f, perSecond);
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float perSecond) {
  if (!CheckFinite(*this, "angularDrag", perSecond, m_angularDrag)) return;
  m_angularDrag = std::max(0.0f, perSecond);
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == m_useGravity) return;
  m_useGravity = use;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == m_isKinematic) return;
  m_isKinematic = kinematic;
  SettingsChanged();
}

void Rigidbody::SetMaxDepenetrationVelocity(float metresPerSecond) {
  if (!CheckPositive(*this, "maxDepenetrationVelocity", metresPerSecond, m_maxDepenetrationVelocity)) return;
  m_maxDepenetrationVelocity = metresPerSecond;
  SettingsChanged();
}

void Rigidbody::SetSleepVelocity(float metresPerSecond) {
  if (!CheckFinite(*this, "sleepVelocity", metresPerSecond, m_sleepVelocity)) return;
  m_sleepVelocity = std::max(0.0f, metresPerSecond);
  SettingsChanged();
}

void Rigidbody::SetSleepAngularVelocity(float radiansPerSecond) {
  if (!CheckFinite(*this, "sleepAngularVelocity", radiansPerSecond, m_sleepAngularVelocity)) return;
  m_sleepAngularVelocity = std::max(0.0f, radiansPerSecond);
  SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  // The second check is skipped when the first fails, so one bad value is handled once.
  if (!CheckFinite(*this, "maxAngularVelocity", radiansPerSecond, m_maxAngularVelocity) ||
      !CheckPositive(*this, "maxAngularVelocity", radiansPerSecond, m_maxAngularVelocity))
    return;
  m_maxAngularVelocity = radiansPerSecond;
  SettingsChanged();
}

void Rigidbody::SettingsChanged() {
  if (*m_record) PhysicsWorld::BodySettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const {
  // For a dynamic body in the world Bullet has the current value; m_velocity is only what was last
  // set and goes stale as the simulation runs.
  if (btRigidBody* body = Live(*m_record); body && !m_isKinematic)
    return detail::FromBt(body->getLinearVelocity());
  return m_velocity;
}

void Rigidbody::SetVelocity(Vec3 metresPerSecond) {
  if (!CheckFinite(*this, "velocity", metresPerSecond, velocity())) return;
  // Stored even when there is no dynamic body to receive it, so velocity() returns it in the
  // meantime.
  m_velocity = metresPerSecond;
  btRigidBody* body = Live(*m_record);
  if (!body || m_isKinematic) return;
  body->setLinearVelocity(detail::ToBt(metresPerSecond));
  // Bullet does not wake a body when its velocity is set, so without this a sleeping one would
  // stay put.
  body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = Live(*m_record); body && !m_isKinematic)
    return detail::FromBt(body->getAngularVelocity());
  return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (!CheckFinite(*this, "angularVelocity", radiansPerSecond, angularVelocity())) return;
  m_angularVelocity = radiansPerSecond;
  btRigidBody* body = Live(*m_record);
  if (!body || m_isKinematic) return;
  body->setAngularVelocity(detail::ToBt(radiansPerSecond));
  body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!FiniteArgument(*this, "AddForce", force)) return;
  btRigidBody* body = Live(*m_record);
  if (!body || m_isKinematic) return;
  const btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      // Bullet sums forces until the step uses them. 10 N on 2 kg over a 0.02 s step adds 0.1 m/s,
      // while an impulse of 10 adds 5 m/s at once.
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on 2 kg is applied as 6 N.
      body->applyCentralForce(f * m_mass);
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + f);
      break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!FiniteArgument(*this, "AddTorque", torque)) return;
  btRigidBody* body = Live(*m_record);
  if (!body || m_isKinematic) return;
  const btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // An angular acceleration whatever the inertia: torque = I × α in world axes.
      body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + t);
      break;
  }
  body->activate(true);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (!FiniteArgument(*this, "MovePosition", position)) return;
  *m_movePosition = position;
  // Only the latest target is kept, so a second call before the step replaces the first. Position
  // and rotation are stored apart, and the one not requested is taken from the node's pose when
  // the move is applied.
  PhysicsWorld::MoveRequested(*this);
}

void Rigidbody::MoveRotation(Quat rotation) {
  const bool finite = std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
                      std::isfinite(rotation.w);
  SPINFORGE_ASSERT(finite, "{}: MoveRotation({}) is not finite", detail::NameOf(*this), rotation.ToString());
  if (!finite) return;
  *m_moveRotation = rotation.Normalized();
  PhysicsWorld::MoveRequested(*this);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = Live(*m_record);
  return body && !m_isKinematic && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  btRigidBody* body = Live(*m_record);
  if (!body || m_isKinematic) return;
  // Speeds are cleared first, or the body would carry on with its old motion when woken.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = Live(*m_record)) {
    // forceActivationState sets the state even where Bullet's ordinary setter would refuse;
    // activate then also resets the timer that counts towards sleep.
    body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
}

Vec3 Rigidbody::position() const {
  // Bullet's transform is the node pose times comOffset, so the inverse offset leads back to the
  // node. With no rotation, a node at y = 1 and an offset of 0.5 put the body at 1.5, and this
  // returns 1.
  if (btRigidBody* body = Live(*m_record))
    return detail::FromBt((body->getWorldTransform() * (*m_record)->comOffset.inverse()).getOrigin());
  return attached() ? WorldPoseOf(node()).position : Vec3{};
}

Quat Rigidbody::rotation() const {
  // comOffset can hold a rotation as well as a shift, so Bullet's own rotation may differ from the
  // node's.
  if (btRigidBody* body = Live(*m_record))
    return detail::FromBt((body->getWorldTransform() * (*m_record)->comOffset.inverse()).getRotation());
  return attached() ? WorldPoseOf(node()).rotation : Quat{};
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* body = Live(*m_record)) return detail::FromBt(body->getWorldTransform().getOrigin());
  // Without a body in the world no centre of mass is at hand, so this falls back to the node's
  // position.
  return position();
}

void Rigidbody::OnEnabled() {
  PhysicsWorld::Register(*this);
}

void Rigidbody::OnDisabled() {
  PhysicsWorld::Unregister(*this);
}

}  // namespace engine
