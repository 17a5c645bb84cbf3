#include "engine/physics/internal/JointSet.h"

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
// A violent tumble can wind a limb far past its limits (a shoulder 25-55 degrees past its swing)
// and land the body on it, so that the ground and the body's weight hold it there. The limit then
// fights the contacts for ever: the limb creeps, the elbow below it snaps past its own stop and
// back four times a second at up to 10 rad/s, and the body never sleeps. Once both bodies of such
// a joint have come to rest (by their smoothed speeds, which one snap does not change), its limits
// give to the pose the limb is held in, as a wrenched joint would: the limb is not pushed further
// and not pushed back. They spring back to their set values as soon as either body moves again.
constexpr float kRestSpeed = 0.5f;    // m/s, smoothed
constexpr float kRestTurn = 1.5f;     // rad/s, smoothed
constexpr float kMovingSpeed = 1.0f;  // m/s, smoothed: the limits are restored above this
constexpr float kMovingTurn = 3.0f;   // rad/s, smoothed
constexpr float kGiveFrom = 1.05f;    // past 5% of a limit, it gives
constexpr float kGiveMargin = 1.02f;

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
  joint.m_rest.recorded = false;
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
      Log::Error("{} is connected to its own Rigidbody; connect it to the parent limb's body.",
                 NameOf(joint));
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
  CharacterJoint::RestFrame& rest = joint.m_rest;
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
  auto span = [](float degrees, float give) {
    return std::min(Radians(degrees) * give / kLimitSoftness, kPi);
  };
  // Bullet's first swing span bounds the turn about the frame's Z axis, the second about Y.
  j.constraint->setLimit(span(joint.swing1Limit(), j.swingGive), span(joint.swing2Limit(), j.swingGive),
                         span((joint.highTwistLimit() - joint.lowTwistLimit()) * 0.5f, j.twistGive),
                         kLimitSoftness, kLimitBias);
}

// The give is taken once, when the joint comes to rest, and held while it rests: following the
// limb further would let gravity fold it ever further past its stops.
void JointSet::Yield(JointRecord& j) {
  auto below = [](const BodyRecord* b, float speed, float turn) {
    return !b || b->kinematic || (b->calmSpeed < speed && b->calmTurn < turn);
  };
  const bool given = j.swingGive > 1.0f || j.twistGive > 1.0f;
  if (given) {
    if (below(j.own, kMovingSpeed, kMovingTurn) && below(j.connected, kMovingSpeed, kMovingTurn)) return;
    j.swingGive = j.twistGive = 1.0f;
    ApplyLimits(j);
    return;
  }
  if (!below(j.own, kRestSpeed, kRestTurn) || !below(j.connected, kRestSpeed, kRestTurn)) return;

  // The pose in the joint's frames: X the twist axis, centred in the twist range.
  const btConeTwistConstraint& c = *j.constraint;
  const btQuaternion qa =
      c.getRigidBodyA().getWorldTransform().getRotation() * c.getFrameOffsetA().getRotation();
  const btQuaternion qb =
      c.getRigidBodyB().getWorldTransform().getRotation() * c.getFrameOffsetB().getRotation();
  btQuaternion rel = qa.inverse() * qb;
  if (rel.w() < 0) rel = -rel;
  const btScalar tl = std::sqrt(rel.x() * rel.x() + rel.w() * rel.w());
  const btQuaternion twist =
      tl > 1e-6f ? btQuaternion(rel.x() / tl, 0, 0, rel.w() / tl) : btQuaternion::getIdentity();
  btQuaternion swing = rel * twist.inverse();
  if (swing.w() < 0) swing = -swing;

  const CharacterJoint& joint = *j.component;
  float swingGive = 1.0f, twistGive = 1.0f;
  const float half = Radians((joint.highTwistLimit() - joint.lowTwistLimit()) * 0.5f);
  if (half > Radians(1.0f)) twistGive = std::fabs(2.0f * std::atan2(twist.x(), twist.w())) / half;
  // Locked swings (elbows, knees) are held as equalities, not stops: they never give.
  const float s1 = Radians(joint.swing1Limit()), s2 = Radians(joint.swing2Limit());
  const float sy = swing.y(), sz = swing.z(), sv = std::sqrt(sy * sy + sz * sz);
  if (sv > 1e-6f && s1 > Radians(2.0f) && s2 > Radians(2.0f)) {
    // Bullet's swing cone is an ellipse: swing1 bounds the turn about Z, swing2 about Y.
    const float cz = sz / sv, cy = sy / sv;
    const float limit = 1.0f / std::sqrt(cz * cz / (s1 * s1) + cy * cy / (s2 * s2));
    swingGive = 2.0f * std::atan2(sv, swing.w()) / limit;
  }
  j.swingGive = swingGive > kGiveFrom ? swingGive * kGiveMargin : 1.0f;
  j.twistGive = twistGive > kGiveFrom ? twistGive * kGiveMargin : 1.0f;
  if (j.swingGive > 1.0f || j.twistGive > 1.0f) ApplyLimits(j);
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
  j.swingGive = j.twistGive = 1.0f;  // a joint connected anew starts from its own limits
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
    Yield(*j);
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
