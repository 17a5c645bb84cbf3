#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::JointRecord;
using detail::NameOf;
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

std::uint32_t PhysicsWorld::Impl::MaskOfBits(std::uint32_t bits) {
  std::uint32_t mask = 0;
  for (int l = 0; l < Physics::kLayerCount; ++l)
    if (bits & (1u << l)) mask |= Physics::MaskRow(l);
  return mask;
}

void PhysicsWorld::Impl::UpdateStandaloneTag(ColliderRecord& r) {
  r.tag.body = r.body;
  r.tag.collider = &r;
  r.tag.layerBits = 1u << (r.layer & 31);
  r.tag.collideMask = Physics::MaskRow(r.layer);
  r.tag.trigger = r.trigger;
  r.tag.dynamic = r.body && !r.body->kinematic;
}

// Leaves tag.collider alone: RebuildBody sets it for a body that is one collider's shape.
void PhysicsWorld::Impl::UpdateBodyTag(BodyRecord& b) {
  b.tag.body = &b;
  b.tag.layerBits = 0;
  for (const ColliderRecord* c : b.colliders)
    if (c->childIndex >= 0) b.tag.layerBits |= 1u << (c->layer & 31);
  b.tag.collideMask = MaskOfBits(b.tag.layerBits);
  b.tag.trigger = false;
  b.tag.dynamic = !b.kinematic;
  for (ColliderRecord* c : b.colliders)
    if (c->object) UpdateStandaloneTag(*c);
}

// Wakes every body whose bounds meet the box: something appeared, vanished or moved there, and
// Bullet looks again only at pairs with an active member.
void PhysicsWorld::Impl::WakeAround(const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
        if (!body->isStaticObject()) body->activate(true);
      return true;
    }
  } waker;
  broadphase.aabbTest(min, max, waker);
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  WakeAround(min, max);
}

// A static collider was changed: Bullet keeps statics asleep, so its pairs are looked at only
// while something near it is active. Wake both sides for one step.
void PhysicsWorld::Impl::TouchStatic(ColliderRecord& r) {
  if (!r.object) return;
  r.object->setActivationState(ACTIVE_TAG);
  resleep.push_back(r.handle);
  WakeAround(*r.object);
}

btTransform PhysicsWorld::Impl::BodyNodeTransform(const BodyRecord& b) const {
  return b.body->getWorldTransform() * b.comOffset.inverse();
}

void PhysicsWorld::Impl::AddStandalone(ColliderRecord& r) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(r.shape.shape.get());
  object->setUserPointer(&r.tag);
  int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  btTransform t;
  if (r.body) {
    t = BodyNodeTransform(*r.body) * r.inBody * r.shape.offset;
  } else {
    r.lastPose = WorldPoseOf(*r.node);
    t = ToBt(r.lastPose) * r.shape.offset;
  }
  object->setWorldTransform(t);
  object->setInterpolationWorldTransform(t);
  UpdateStandaloneTag(r);
  r.childIndex = -1;
  dynamics.addCollisionObject(object.get());
  if (!r.body) object->setActivationState(ISLAND_SLEEPING);
  WakeAround(*object);
  r.object = std::move(object);
  standalone.push_back(&r);
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderRecord& r) {
  if (!r.object) return;
  btVector3 min, max;
  r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), min, max);
  dynamics.removeCollisionObject(r.object.get());
  r.object.reset();
  std::erase(standalone, &r);
  WakeAround(min, max);
}

BodyRecord* PhysicsWorld::Impl::FindBodyFor(const Node& node) const {
  for (const Node* n = &node; n; n = n->parent())
    for (Rigidbody* body : n->GetComponents<Rigidbody>())
      if (*body->m_record) return *body->m_record;
  return nullptr;
}

BodyRecord* PhysicsWorld::Impl::BodyFor(const ColliderRecord& r, bool warn) const {
  if (dynamic_cast<const MeshCollider*>(r.component)) {
    BodyRecord* body = FindBodyFor(r.component->node());
    if (body && warn)
      Log::Warning(
          NameOf(*r.component) + " is under the Rigidbody of '" + body->component->node().name() +
          "': mesh colliders are static only, so it stays static and follows its node. Use primitive "
          "colliders for the body's shape.");
    return nullptr;
  }
  return FindBodyFor(r.component->node());
}

// Gives the collider its presence in Bullet: a part of its body's shape, or an object of its own.
void PhysicsWorld::Impl::Place(ColliderRecord& r) {
  if (!r.shape.shape) return;
  if (r.body && !r.trigger) {
    RebuildBody(*r.body);
    return;
  }
  if (r.body) r.inBody = RelativeToBody(*r.body, r);
  AddStandalone(r);
}

// Takes the collider out of Bullet and off its body; Attach and Place put it back.
void PhysicsWorld::Impl::Unplace(ColliderRecord& r) {
  RemoveStandalone(r);
  BodyRecord* body = r.body;
  const bool wasPart = r.childIndex >= 0;
  Detach(r);
  r.childIndex = -1;
  if (body && wasPart) RebuildBody(*body);
}

void PhysicsWorld::Impl::Attach(ColliderRecord& r, BodyRecord* body) {
  r.body = body;
  if (body) body->colliders.push_back(&r);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
  if (r.body) std::erase(r.body->colliders, &r);
  r.body = nullptr;
}

btTransform PhysicsWorld::Impl::RelativeToBody(const BodyRecord& b, const ColliderRecord& r) const {
  const Node& bodyNode = b.component->node();
  const Node& colliderNode = r.component->node();
  if (&bodyNode == &colliderNode) return btTransform::getIdentity();
  return ToBt(WorldPoseOf(bodyNode)).inverse() * ToBt(WorldPoseOf(colliderNode));
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.component;
  btRigidBody& body = *b.body;
  int flags = body.getFlags();
  flags = rb.useGravity() ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(flags);
  body.setGravity(rb.useGravity() ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
  auto damping = [](float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); };
  body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
  body.setSleepingThresholds(rb.sleepVelocity(), rb.sleepAngularVelocity());
  // Round limbs and balls would otherwise roll on rounding noise for ever and never sleep.
  body.setRollingFriction(kRollingFriction);
  body.setSpinningFriction(kRollingFriction);
  b.maxDepenetration = rb.maxDepenetrationVelocity();
  if (b.maxDepenetration < 1e30f) solver.anyLimit = true;
}

// Rebuilds the body's shape, mass and flags from its colliders and settings, keeping its pose
// and velocity. Joints on it are taken off and put back, since their frames depend on the
// centre of mass.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.component;
  const Node& node = rb.node();
  std::vector<JointRecord*> joined = b.joints;
  for (JointRecord* j : joined) Disconnect(*j);

  // A dynamic body keeps its motion; one turning dynamic starts from the velocity it was given
  // (the motion Bullet derives for a kinematic body from its node includes teleports).
  btVector3 linear = ToBt(rb.m_velocity), angular = ToBt(rb.m_angularVelocity);
  if (b.inWorld && !b.kinematic) {
    linear = body.getLinearVelocity();
    angular = body.getAngularVelocity();
  }
  if (b.inWorld) {
    WakeAround(body);
    dynamics.removeRigidBody(&body);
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
  std::erase(kinematic, &b);
  if (b.kinematic) kinematic.push_back(&b);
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
  ApplyBodySettings(b);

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

  UpdateBodyTag(b);
  dynamics.addRigidBody(&body);
  body.setGravity(rb.useGravity() ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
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
  depthDirty = true;

  // Triggers riding on the body follow its new frame.
  for (ColliderRecord* c : b.colliders)
    if (c->object) {
      c->object->setWorldTransform(BodyNodeTransform(b) * c->inBody * c->shape.offset);
      UpdateStandaloneTag(*c);
    }
  for (JointRecord* j : joined) Connect(*j);
}

void PhysicsWorld::Impl::RememberLocal(BodyRecord& b) {
  const Node& node = *b.node;
  b.lastLocalPosition = node.transform().localPosition();
  b.lastLocalRotation = node.transform().localRotation();
  b.lastParent = node.parent();
}

}  // namespace engine
