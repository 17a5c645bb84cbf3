#include "engine/physics/internal/BodyRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/JointSet.h"
#include "engine/physics/internal/LimitedDepenetrationSolver.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::JointRecord;
using detail::ToBt;

namespace {

constexpr float kRollingFriction = 0.05f;  // Bullet's rolling and spinning friction of every body
// A thin limb turns about its long axis with a tenth of the inertia it has about the others, so
// the small impulses of resting contacts and joint limits spin it at several rad/s (visibly still,
// but never asleep). No principal moment of a body is let fall below this share of its largest.
constexpr float kMinInertiaShare = 0.4f;

int DepthOf(const Node& node) {
  int depth = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
  return depth;
}

}  // namespace

BodyRegistry::~BodyRegistry() {
  // Normally empty by now; never leave Bullet pointing at freed bodies.
  for (auto& b : m_bodies)
    if (b->inWorld) m_dynamics.removeRigidBody(b->body.get());
}

BodyRecord& BodyRegistry::Add(Rigidbody& rigidbody, PhysicsWorld& world, std::uint64_t order) {
  Node& node = rigidbody.node();
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& b = *record;
  b.world = &world;
  b.component = &rigidbody;
  b.node = &node;
  b.handle = &rigidbody;
  b.order = order;
  b.index = m_bodies.size();
  b.compound = std::make_unique<btCompoundShape>(true, 1);
  b.motion = std::make_unique<btDefaultMotionState>(ToBt(WorldPoseOf(node)));
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), b.motion.get(), b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.kinematic = rigidbody.isKinematic();
  *rigidbody.m_record = &b;
  m_bodies.push_back(std::move(record));
  return b;
}

void BodyRegistry::TakeOut(BodyRecord& b) {
  std::vector<JointRecord*> joined = b.joints;
  for (JointRecord* j : joined) m_joints.Disconnect(*j);
  if (!b.inWorld) return;
  if (!b.kinematic) {
    b.component->m_velocity = FromBt(b.body->getLinearVelocity());
    b.component->m_angularVelocity = FromBt(b.body->getAngularVelocity());
  }
  detail::WakeAround(m_broadphase, *b.body);
  m_dynamics.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void BodyRegistry::Erase(BodyRecord& b) {
  *b.component->m_record = nullptr;
  std::erase(m_kinematic, &b);
  std::unique_ptr<BodyRecord> dying;
  detail::EraseRecord(m_bodies, b, dying);
  m_depthDirty = true;
}

void BodyRegistry::ApplySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.component;
  btRigidBody& body = *b.body;
  int flags = body.getFlags();
  flags = rb.useGravity() ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(flags);
  body.setGravity(rb.useGravity() ? ToBt(b.world->settings().gravity()) : btVector3(0, 0, 0));
  auto damping = [](float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); };
  body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
  body.setSleepingThresholds(rb.sleepVelocity(), rb.sleepAngularVelocity());
  // Round limbs and balls would otherwise roll on rounding noise for ever and never sleep.
  body.setFriction(detail::kSurfaceFriction);
  body.setRollingFriction(kRollingFriction);
  body.setSpinningFriction(kRollingFriction);
  b.maxDepenetration = rb.maxDepenetrationVelocity();
  b.maxAngularSpeed = rb.maxAngularVelocity();
  if (b.maxDepenetration < 1e30f) m_solver.anyLimit = true;
}

void BodyRegistry::ApplyWorldSettings() {
  for (const auto& b : m_bodies) {
    if (!b->inWorld) continue;
    ApplySettings(*b);
    detail::UpdateBodyTag(*b);
    m_dynamics.refreshBroadphaseProxy(b->body.get());
    if (!b->kinematic) b->body->activate(true);
  }
}

// Joints on the body are taken off and put back, since their frames depend on the centre of mass.
void BodyRegistry::Rebuild(BodyRecord& b) {
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.component;
  const Node& node = rb.node();
  std::vector<JointRecord*> joined = b.joints;
  for (JointRecord* j : joined) m_joints.Disconnect(*j);

  // A dynamic body keeps its motion; one turning dynamic starts from the velocity it was given
  // (the motion Bullet derives for a kinematic body from its node includes teleports).
  btVector3 linear = ToBt(rb.m_velocity), angular = ToBt(rb.m_angularVelocity);
  if (b.inWorld && !b.kinematic) {
    linear = body.getLinearVelocity();
    angular = body.getAngularVelocity();
  }
  if (b.inWorld) {
    detail::WakeAround(m_broadphase, body);
    m_dynamics.removeRigidBody(&body);
    b.inWorld = false;
  }

  const NodePose pose = WorldPoseOf(node);
  btCompoundShape& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  b.hasDescendantColliders = false;
  std::vector<btScalar> masses;
  for (ColliderRecord* c : b.colliders) {
    c->childIndex = -1;
    if (&c->component->node() != &node) b.hasDescendantColliders = true;
    c->inBody = RelativeToBody(b, *c);
    if (c->trigger || !c->shape.shape) continue;
    c->childIndex = compound.getNumChildShapes();
    compound.addChildShape(c->inBody * c->shape.offset, c->shape.shape.get());
    masses.push_back(std::max(c->shape.volume, 1e-9f));
  }

  b.kinematic = rb.isKinematic();
  std::erase(m_kinematic, &b);
  if (b.kinematic) m_kinematic.push_back(&b);
  const float mass = rb.mass();
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball's, for a body with no shape
  if (!masses.empty()) {
    btScalar total = 0;
    for (btScalar m : masses) total += m;
    for (btScalar& m : masses) m = m / total * mass;
    compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    const btScalar largest = inertia[inertia.maxAxis()];
    for (int axis = 0; axis < 3; ++axis) inertia[axis] = std::max(inertia[axis], largest * kMinInertiaShare);
    const btTransform toPrincipal = principal.inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      compound.updateChildTransform(i, toPrincipal * compound.getChildTransform(i), false);
    compound.recalculateLocalAabb();
  }
  b.comOffset = principal;
  // A body of one collider centred on its centre of mass uses that shape itself: Bullet's
  // compound machinery costs several times a plain shape's in every pair.
  ColliderRecord* direct = nullptr;
  if (compound.getNumChildShapes() == 1 && !b.hasDescendantColliders) {
    const btTransform& child = compound.getChildTransform(0);
    if (child.getOrigin().length2() < 1e-10f &&
        child.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f)
      for (ColliderRecord* c : b.colliders)
        if (c->childIndex == 0) direct = c;
  }
  body.setCollisionShape(direct ? direct->shape.shape.get() : static_cast<btCollisionShape*>(&compound));
  b.tag.collider = direct;

  int flags = body.getCollisionFlags();
  if (b.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, inertia);
  }
  const btTransform t = ToBt(pose) * principal;
  body.setCenterOfMassTransform(t);
  b.motion->setWorldTransform(t);
  body.updateInertiaTensor();
  ApplySettings(b);

  // Fast limbs of a ragdoll thrown by a blow would pass through thin floors without this.
  btVector3 min, max;
  compound.getAabb(btTransform::getIdentity(), min, max);
  const btVector3 size = max - min;
  const btScalar extent = masses.empty() ? btScalar(0) : size[size.minAxis()];
  if (!b.kinematic && extent > 0) {
    body.setCcdMotionThreshold(extent * 0.5f);
    body.setCcdSweptSphereRadius(extent * 0.4f);
  } else {
    body.setCcdMotionThreshold(0);
  }

  detail::UpdateBodyTag(b);
  m_dynamics.addRigidBody(&body);
  body.setGravity(rb.useGravity() ? ToBt(b.world->settings().gravity()) : btVector3(0, 0, 0));
  b.inWorld = true;
  if (!b.kinematic) {
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
  } else {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    rb.m_velocity = rb.m_angularVelocity = Vec3{};
  }
  body.forceActivationState(ACTIVE_TAG);
  body.activate(true);
  RememberLocal(b);
  b.depth = DepthOf(node);
  m_depthDirty = true;

  // Triggers riding on the body follow its new frame.
  for (ColliderRecord* c : b.colliders)
    if (c->object) {
      c->object->setWorldTransform(detail::BodyNodeTransform(b) * c->inBody * c->shape.offset);
      detail::UpdateStandaloneTag(*c);
    }
  for (JointRecord* j : joined) m_joints.Connect(*j);
}

void BodyRegistry::RememberLocal(BodyRecord& b) {
  const Node& node = *b.node;
  b.lastLocalPosition = node.transform().localPosition();
  b.lastLocalRotation = node.transform().localRotation();
  b.lastParent = node.parent();
}

BodyRecord* BodyRegistry::FindBodyFor(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    for (Rigidbody* body : n->GetComponents<Rigidbody>())
      if (*body->m_record) return *body->m_record;
  return nullptr;
}

btTransform BodyRegistry::RelativeToBody(const BodyRecord& b, const ColliderRecord& r) {
  const Node& bodyNode = b.component->node();
  const Node& colliderNode = r.component->node();
  if (&bodyNode == &colliderNode) return btTransform::getIdentity();
  return ToBt(WorldPoseOf(bodyNode)).inverse() * ToBt(WorldPoseOf(colliderNode));
}

const std::vector<BodyRecord*>& BodyRegistry::ParentsFirst() {
  if (!m_depthDirty) return m_byDepth;
  m_byDepth.clear();
  for (const auto& b : m_bodies) m_byDepth.push_back(b.get());
  std::stable_sort(m_byDepth.begin(), m_byDepth.end(),
                   [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
  for (BodyRecord* b : m_byDepth) {
    const Node* parent = b->node->parent();
    b->parentBody = parent ? FindBodyFor(*parent) : nullptr;
    if (!b->parentBody && parent) b->lastParentPose = WorldPoseOf(*parent);
  }
  m_depthDirty = false;
  return m_byDepth;
}

}  // namespace engine
