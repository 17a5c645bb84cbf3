#include "engine/physics/JointSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::FromBt;
using detail::JointRecord;
using detail::NameOf;
using detail::ToBt;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Joint limits are soft over the last 20% of each range and corrected gently: limbs pressed
// against a hard stop by the ground otherwise shiver at it and never fall asleep.
constexpr float kLimitSoftness = 0.8f;
constexpr float kLimitBias = 0.2f;
// Bullet's limit rows push limbs back along a slightly wrong direction when a twist and a swing
// limit hold at once, which feeds energy in: a head hanging at its neck limits swings along them,
// or circles them, for ever. Joints therefore damp the relative turning of their two bodies (per
// second): a little always, like a resting limb's muscles, and strongly while a limit holds. This
// can only take energy out; the light base rate leaves a standing ragdoll free to buckle at once.
constexpr float kJointDamping = 2.0f;
constexpr float kJointDampingAtLimit = 20.0f;

float Radians(float degrees) {
  return degrees * kPi / 180.0f;
}

}  // namespace

JointSet::~JointSet() {
  Clear();
}

void JointSet::Add(CharacterJoint& joint, PhysicsWorld& world) {
  auto record = std::make_unique<JointRecord>();
  JointRecord& j = *record;
  j.world = &world;
  j.component = &joint;
  j.handle = &joint;
  j.index = m_joints.size();
  *joint.m_record = &j;
  m_joints.push_back(std::move(record));
  Connect(j);
}

void JointSet::Remove(JointRecord& j) {
  CharacterJoint& joint = *j.component;
  Disconnect(j);
  *joint.m_record = nullptr;
  joint.m_rest->recorded = false;
  std::unique_ptr<JointRecord> dying;
  detail::EraseRecord(m_joints, j, dying);
}

void JointSet::Connect(JointRecord& j) {
  if (j.constraint) return;
  CharacterJoint& joint = *j.component;
  const Node& node = joint.node();
  Rigidbody* ownBody = node.GetComponent<Rigidbody>();
  if (!ownBody) return;  // logged at registration
  BodyRecord* own = *ownBody->m_record;
  if (!own) return;
  Rigidbody* connectedBody = joint.connectedBody().Get();
  BodyRecord* connected = nullptr;
  if (connectedBody) {
    connected = *connectedBody->m_record;
    if (!connected) return;  // waits for the connected body to be enabled
    if (connected == own) {
      Log::Error(NameOf(joint) + " is connected to its own Rigidbody; connect it to the parent limb's body.");
      return;
    }
  }

  // The joint frame in the node's space: X the twist axis, Z the first swing axis.
  const NodePose ownPose = WorldPoseOf(node);
  Vec3 x = joint.axis().SqrLength() > 1e-12f ? joint.axis().Normalized() : Vec3::Right();
  Vec3 z = joint.swingAxis() - x * Dot(joint.swingAxis(), x);
  if (z.SqrLength() < 1e-8f) z = Cross(x, std::fabs(x.y) < 0.9f ? Vec3::Up() : Vec3::Right());
  z = z.Normalized();
  const Vec3 y = Cross(z, x);
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform inOwnNode(basis, ToBt(Scale(joint.anchor(), ownPose.scale)));

  const btTransform connectedNode =
      connected ? ToBt(WorldPoseOf(connected->component->node())) : btTransform::getIdentity();
  CharacterJoint::RestFrame& rest = *joint.m_rest;
  if (!rest.recorded || !(rest.partner == Handle<Rigidbody>(connectedBody))) {
    rest.partner = connectedBody;
    const btTransform ownInConnected = connectedNode.inverse() * ToBt(ownPose);
    rest.positionInConnected = FromBt(ownInConnected.getOrigin());
    rest.rotationInConnected = FromBt(ownInConnected.getRotation());
    rest.recorded = true;
  }
  // Both frames come from the same joint frame in this node's space, so the rest pose stays
  // the rest pose whatever the axes are set to later.
  const float low = joint.lowTwistLimit(), high = joint.highTwistLimit();
  const btTransform twistCentre(btQuaternion(btVector3(1, 0, 0), Radians((low + high) * 0.5f)));
  const btTransform restOwn(ToBt(rest.rotationInConnected), ToBt(rest.positionInConnected));
  const btTransform frameA = (connected ? connected->comOffset.inverse() : btTransform::getIdentity()) *
                             restOwn * inOwnNode * twistCentre;
  const btTransform frameB = own->comOffset.inverse() * inOwnNode;

  btRigidBody& bodyA = connected ? *connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btConeTwistConstraint>(bodyA, *own->body, frameA, frameB);
  ApplyLimits(j);
  m_dynamics.addConstraint(j.constraint.get(), !joint.enableCollision());
  j.own = own;
  j.connected = connected;
  own->joints.push_back(&j);
  if (connected) connected->joints.push_back(&j);
  if (connected && !joint.enableCollision()) m_dynamics.refreshBroadphaseProxy(own->body.get());
  ++m_connected;
  own->body->activate(true);
  if (connected) connected->body->activate(true);
}

void JointSet::ApplyLimits(JointRecord& j) {
  const CharacterJoint& joint = *j.component;
  // Bullet stops a limb at `softness` of each span it is given; widen the spans so the stops
  // fall where they were asked for.
  auto span = [](float degrees) { return std::min(Radians(degrees) / kLimitSoftness, kPi); };
  // Bullet's first swing span bounds the turn about the frame's Z axis, the second about Y.
  j.constraint->setLimit(span(joint.swing1Limit()), span(joint.swing2Limit()),
                         span((joint.highTwistLimit() - joint.lowTwistLimit()) * 0.5f), kLimitSoftness,
                         kLimitBias);
}

void JointSet::Disconnect(JointRecord& j) {
  if (!j.constraint) return;
  m_dynamics.removeConstraint(j.constraint.get());
  if (j.own) std::erase(j.own->joints, &j);
  if (j.connected) std::erase(j.connected->joints, &j);
  if (j.own && j.own->inWorld && j.connected) m_dynamics.refreshBroadphaseProxy(j.own->body.get());
  if (j.own && j.own->inWorld) j.own->body->activate(true);
  if (j.connected && j.connected->inWorld) j.connected->body->activate(true);
  j.constraint.reset();
  j.own = j.connected = nullptr;
  --m_connected;
}

void JointSet::ConnectWaiting() {
  for (auto& j : m_joints)
    if (!j->constraint) Connect(*j);
}

// Whether a limit row of the joint acted in the last step: a locked swing (elbows, knees) is an
// equality, not a limit.
bool JointSet::AtLimit(btConeTwistConstraint& c) {
  const bool lockedSwing = c.getSwingSpan1() < c.getFixThresh() && c.getSwingSpan2() < c.getFixThresh();
  return c.getSolveTwistLimit() || (c.getSolveSwingLimit() && !lockedSwing);
}

// Takes a share of the relative angular velocity out of every joint whose bodies are still moving,
// as one angular impulse along it, shared by the two bodies by their inertia about that axis.
// Asleep, nothing moves.
void JointSet::Damp(float seconds) {
  for (const auto& j : m_joints) {
    if (!j->constraint || !j->own->inWorld || j->own->kinematic) continue;
    const float rate = AtLimit(*j->constraint) ? kJointDampingAtLimit : kJointDamping;
    const btScalar share = 1.0f - std::exp(-rate * seconds);
    btRigidBody& own = *j->own->body;
    btRigidBody* other = j->connected ? j->connected->body.get() : nullptr;
    if (!own.isActive() || (other && !other->isActive() && !j->connected->kinematic)) continue;
    const btVector3 relative =
        own.getAngularVelocity() - (other ? other->getAngularVelocity() : btVector3(0, 0, 0));
    const btScalar speed = relative.length();
    if (speed < 1e-6f) continue;
    const btVector3 axis = relative / speed;
    btScalar inverse = axis.dot(own.getInvInertiaTensorWorld() * axis);
    if (other) inverse += axis.dot(other->getInvInertiaTensorWorld() * axis);  // zero when kinematic
    if (!(inverse > 0)) continue;
    const btVector3 impulse = axis * (-share * speed / inverse);
    own.applyTorqueImpulse(impulse);
    if (other) other->applyTorqueImpulse(-impulse);
  }
}

void JointSet::Clear() {
  for (auto& j : m_joints)
    if (j->constraint) m_dynamics.removeConstraint(j->constraint.get());
  m_joints.clear();
  m_connected = 0;
}

}  // namespace engine
