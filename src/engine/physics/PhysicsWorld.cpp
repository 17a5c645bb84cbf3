#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneQueries.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::JointRecord;
using detail::ObjectTag;
using detail::ToBt;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRollingFriction = 0.05f;  // Bullet's rolling and spinning friction of every body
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
// A thin limb turns about its long axis with a tenth of the inertia it has about the others, so
// the small impulses of resting contacts and joint limits spin it at several rad/s (visibly still,
// but never asleep). No principal moment of a body is let fall below this share of its largest.
constexpr float kMinInertiaShare = 0.4f;

float Radians(float degrees) {
  return degrees * kPi / 180.0f;
}

btTransform ToBt(const NodePose& pose) {
  return detail::ToBt(pose.position, pose.rotation);
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

std::string NameOf(const Component& c) {
  return std::string(c.TypeName()) + " on '" + c.node().name() + "'";
}

int DepthOf(const Node& node) {
  int depth = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
  return depth;
}

// Bullet calls these for each child shape of a body's compound against the other object's shape,
// so that a body whose colliders sit on several layers collides per collider.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
  auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
  if (!ra || !rb) return true;
  return detail::CollidersMayTouch(*ra, *rb);
}

// The broadphase asks this before it makes a pair: the rules of Collider.h at object level.
// Bullet's continuous sweeps ask it too (see SleepAwareDynamicsWorld).
class LayerPairFilter : public btOverlapFilterCallback {
 public:
  bool sweeping = false;

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const ObjectTag* a = detail::TagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectTag* b = detail::TagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    if (!detail::ObjectsMayTouch(*a, *b)) return false;
    if (sweeping && a->dynamic && b->dynamic) return false;
    // Limbs joined without collision never need a pair (Bullet would veto it every step).
    return !(a->body && b->body && !a->trigger && !b->trigger && Joined(*a->body, *b->body));
  }

  static bool Joined(const BodyRecord& a, const BodyRecord& b) {
    for (const JointRecord* j : a.joints)
      if ((j->own == &b || j->connected == &b) && !j->component->enableCollision()) return true;
    return false;
  }
};

// Bullet has no per-body cap on how fast overlaps are pushed apart. After the solver has set up its
// contact rows, this lowers the position-recovery part of each row so that the two sides are not
// pushed apart faster than the lower of their maxDepenetrationVelocity values (the rule Bullet
// itself used to build the row is repeated here to find that part). Once any body has asked for a
// limit the rows are looked at every step; they are few next to the solving itself.
class LimitedDepenetrationSolver : public btSequentialImpulseConstraintSolver {
 public:
  bool anyLimit = false;

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                        btPersistentManifold** manifolds, int numManifolds,
                                        btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    if (!anyLimit) return result;
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
      btSolverConstraint& row = m_tmpSolverContactConstraintPool[i];
      const float limit = std::min(LimitOf(row.m_solverBodyIdA), LimitOf(row.m_solverBodyIdB));
      if (!(limit < 1e30f) || !row.m_originalContactPoint) continue;
      const auto& cp = *static_cast<const btManifoldPoint*>(row.m_originalContactPoint);
      const btScalar penetration = cp.getDistance() + info.m_linearSlop;
      if (penetration >= 0) continue;
      const bool combined = !info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold;
      btScalar erp = combined ? info.m_erp : info.m_erp2;
      if (cp.m_contactPointFlags & BT_CONTACT_FLAG_HAS_CONTACT_ERP) erp = cp.m_contactERP;
      const btScalar recovery = -penetration * erp / info.m_timeStep;  // metres per second
      if (recovery <= limit) continue;
      const btScalar excess = (recovery - limit) * row.m_jacDiagABInv;
      if (combined)
        row.m_rhs -= excess;
      else
        row.m_rhsPenetration -= excess;
    }
    return result;
  }

 private:
  float LimitOf(int solverBodyId) const {
    if (solverBodyId < 0 || solverBodyId >= m_tmpSolverBodyPool.size()) return 1e32f;
    const btRigidBody* body = m_tmpSolverBodyPool[solverBodyId].m_originalBody;
    const ObjectTag* tag = body ? detail::TagOf(body) : nullptr;
    return tag && tag->body ? tag->body->maxDepenetration : 1e32f;
  }
};

// Bullet moves every dynamic body's predicted pose each step, asleep or not. A sleeping body has
// no velocity (Bullet zeroes it when the body falls asleep), so its prediction is its pose: with
// thousands of fallen ragdolls that loop is most of a step, and it is skipped for them here.
//
// Continuous sweeps (fast bodies) look for static and kinematic obstacles only. Between two moving
// bodies a sweep that starts touching stops each of them dead, every step, while the joints of a
// tumbling ragdoll keep pulling its limbs into each other: two limbs hung frozen in mid-air. Fast
// bodies still meet each other through the ordinary contacts.
class SleepAwareDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  LayerPairFilter* filter = nullptr;

 protected:
  void createPredictiveContacts(btScalar timeStep) override {
    Sweeping sweeping(filter);
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  }
  void integrateTransforms(btScalar timeStep) override {
    Sweeping sweeping(filter);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

 private:
  struct Sweeping {
    explicit Sweeping(LayerPairFilter* f) : filter(f) {
      if (filter) filter->sweeping = true;
    }
    ~Sweeping() {
      if (filter) filter->sweeping = false;
    }
    Sweeping(const Sweeping&) = delete;
    Sweeping& operator=(const Sweeping&) = delete;
    LayerPairFilter* filter;
  };
};

struct WorldEntry {
  const World* world;
  std::unique_ptr<PhysicsWorld> physics;
};

std::vector<WorldEntry>& Worlds() {
  static std::vector<WorldEntry> worlds;
  return worlds;
}

}  // namespace

// ---- the world's state -------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  explicit Impl(Engine* stepper) : engine(stepper) {
    dynamics.setGravity(ToBt(Physics::gravity()));
    // Sleeping bodies do not move; refreshing their bounds every step is what costs with many.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.filter = &filter;
    dynamics.getDispatchInfo().m_useContinuous = true;
  }
  ~Impl() {
    // Normally empty by now; never leave Bullet pointing at freed objects.
    contacts.Clear();
    for (auto& j : joints)
      if (j->constraint) dynamics.removeConstraint(j->constraint.get());
    for (auto& c : colliders)
      if (c->object) dynamics.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
      if (b->inWorld) dynamics.removeRigidBody(b->body.get());
  }

  Engine* engine;  // the one whose frame steps this world; null when it is not stepped
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  LimitedDepenetrationSolver solver;
  SleepAwareDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  LayerPairFilter filter;
  SceneQueries queries{dynamics};
  ContactTracker contacts;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<ColliderRecord*> standalone;  // those with an object of their own
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<JointRecord>> joints;
  std::vector<BodyRecord*> byDepth;             // parents before children, for writing poses back
  std::vector<BodyRecord*> kinematic;           // the bodies that follow their nodes
  std::vector<Handle<Rigidbody>> pendingMoves;  // MovePosition / MoveRotation since the last sync
  bool depthDirty = true;
  std::vector<Handle<Collider>> dirtyShapes;
  std::vector<Handle<Collider>> layerChanged;    // seen by a query, not yet by a step
  std::vector<Handle<Collider>> resleep;         // static colliders woken for one step
  std::vector<const ColliderRecord*> processed;  // colliders whose objects the step looked at
  Subscription stepping;
  std::uint64_t steps = 0;
  std::uint64_t nextOrder = 1;
  std::size_t connectedJoints = 0;
  bool inStep = false;
  bool destroyPending = false;

  std::size_t participants() const { return colliders.size() + bodies.size() + joints.size(); }

  // -- shapes --------------------------------------------------------------------------------------

  static bool BuildShape(ColliderRecord& r, Vec3 scale) { return detail::BuildColliderShape(r, scale); }

  // -- tags ------------------------------------------------------------------------------------------

  static std::uint32_t MaskOfBits(std::uint32_t bits) {
    std::uint32_t mask = 0;
    for (int l = 0; l < Physics::kLayerCount; ++l)
      if (bits & (1u << l)) mask |= Physics::MaskRow(l);
    return mask;
  }

  static void UpdateStandaloneTag(ColliderRecord& r) {
    r.tag.body = r.body;
    r.tag.collider = &r;
    r.tag.layerBits = 1u << (r.layer & 31);
    r.tag.collideMask = Physics::MaskRow(r.layer);
    r.tag.trigger = r.trigger;
    r.tag.dynamic = r.body && !r.body->kinematic;
  }

  // Leaves tag.collider alone: RebuildBody sets it for a body that is one collider's shape.
  static void UpdateBodyTag(BodyRecord& b) {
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

  // -- waking ------------------------------------------------------------------------------------------

  // Wakes every body whose bounds meet the box: something appeared, vanished or moved there, and
  // Bullet looks again only at pairs with an active member.
  void WakeAround(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
          if (!body->isStaticObject()) body->activate(true);
        return true;
      }
    } waker;
    broadphase.aabbTest(min, max, waker);
  }

  void WakeAround(const btCollisionObject& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    WakeAround(min, max);
  }

  // A static collider was changed: Bullet keeps statics asleep, so its pairs are looked at only
  // while something near it is active. Wake both sides for one step.
  void TouchStatic(ColliderRecord& r) {
    if (!r.object) return;
    r.object->setActivationState(ACTIVE_TAG);
    resleep.push_back(r.handle);
    WakeAround(*r.object);
  }

  // -- standalone colliders (static ones and triggers) ------------------------------------------------

  btTransform BodyNodeTransform(const BodyRecord& b) const {
    return b.body->getWorldTransform() * b.comOffset.inverse();
  }

  void AddStandalone(ColliderRecord& r) {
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

  void RemoveStandalone(ColliderRecord& r) {
    if (!r.object) return;
    btVector3 min, max;
    r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), min, max);
    dynamics.removeCollisionObject(r.object.get());
    r.object.reset();
    std::erase(standalone, &r);
    WakeAround(min, max);
  }

  // -- attaching colliders to bodies ---------------------------------------------------------------

  BodyRecord* FindBodyFor(const Node& node) const {
    for (const Node* n = &node; n; n = n->parent())
      for (Rigidbody* body : n->GetComponents<Rigidbody>())
        if (*body->m_record) return *body->m_record;
    return nullptr;
  }

  BodyRecord* BodyFor(const ColliderRecord& r, bool warn = false) const {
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
  void Place(ColliderRecord& r) {
    if (!r.shape.shape) return;
    if (r.body && !r.trigger) {
      RebuildBody(*r.body);
      return;
    }
    if (r.body) r.inBody = RelativeToBody(*r.body, r);
    AddStandalone(r);
  }

  // Takes the collider out of Bullet and off its body; Attach and Place put it back.
  void Unplace(ColliderRecord& r) {
    RemoveStandalone(r);
    BodyRecord* body = r.body;
    const bool wasPart = r.childIndex >= 0;
    Detach(r);
    r.childIndex = -1;
    if (body && wasPart) RebuildBody(*body);
  }

  void Attach(ColliderRecord& r, BodyRecord* body) {
    r.body = body;
    if (body) body->colliders.push_back(&r);
  }

  void Detach(ColliderRecord& r) {
    if (r.body) std::erase(r.body->colliders, &r);
    r.body = nullptr;
  }

  btTransform RelativeToBody(const BodyRecord& b, const ColliderRecord& r) const {
    const Node& bodyNode = b.component->node();
    const Node& colliderNode = r.component->node();
    if (&bodyNode == &colliderNode) return btTransform::getIdentity();
    return ToBt(WorldPoseOf(bodyNode)).inverse() * ToBt(WorldPoseOf(colliderNode));
  }

  // -- bodies ----------------------------------------------------------------------------------------

  void ApplyBodySettings(BodyRecord& b) {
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
  void RebuildBody(BodyRecord& b) {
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
    while (compound.getNumChildShapes() > 0)
      compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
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
      for (int axis = 0; axis < 3; ++axis)
        inertia[axis] = std::max(inertia[axis], largest * kMinInertiaShare);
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

  static void RememberLocal(BodyRecord& b) {
    const Node& node = *b.node;
    b.lastLocalPosition = node.transform().localPosition();
    b.lastLocalRotation = node.transform().localRotation();
    b.lastParent = node.parent();
  }

  // -- joints ---------------------------------------------------------------------------------------

  void Connect(JointRecord& j) {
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
        Log::Error(NameOf(joint) +
                   " is connected to its own Rigidbody; connect it to the parent limb's body.");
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
    dynamics.addConstraint(j.constraint.get(), !joint.enableCollision());
    j.own = own;
    j.connected = connected;
    own->joints.push_back(&j);
    if (connected) connected->joints.push_back(&j);
    if (connected && !joint.enableCollision()) dynamics.refreshBroadphaseProxy(own->body.get());
    ++connectedJoints;
    own->body->activate(true);
    if (connected) connected->body->activate(true);
  }

  static void ApplyLimits(JointRecord& j) {
    const CharacterJoint& joint = *j.component;
    // Bullet stops a limb at `softness` of each span it is given; widen the spans so the stops
    // fall where they were asked for.
    auto span = [](float degrees) { return std::min(Radians(degrees) / kLimitSoftness, kPi); };
    // Bullet's first swing span bounds the turn about the frame's Z axis, the second about Y.
    j.constraint->setLimit(span(joint.swing1Limit()), span(joint.swing2Limit()),
                           span((joint.highTwistLimit() - joint.lowTwistLimit()) * 0.5f), kLimitSoftness,
                           kLimitBias);
  }

  void Disconnect(JointRecord& j) {
    if (!j.constraint) return;
    dynamics.removeConstraint(j.constraint.get());
    if (j.own) std::erase(j.own->joints, &j);
    if (j.connected) std::erase(j.connected->joints, &j);
    if (j.own && j.own->inWorld && j.connected) dynamics.refreshBroadphaseProxy(j.own->body.get());
    if (j.own && j.own->inWorld) j.own->body->activate(true);
    if (j.connected && j.connected->inWorld) j.connected->body->activate(true);
    j.constraint.reset();
    j.own = j.connected = nullptr;
    --connectedJoints;
  }

  void ConnectWaitingJoints() {
    for (auto& j : joints)
      if (!j->constraint) Connect(*j);
  }

  // Whether a limit row of the joint acted in the last step: a locked swing (elbows, knees) is an
  // equality, not a limit.
  static bool AtLimit(btConeTwistConstraint& c) {
    const bool lockedSwing = c.getSwingSpan1() < c.getFixThresh() && c.getSwingSpan2() < c.getFixThresh();
    return c.getSolveTwistLimit() || (c.getSolveSwingLimit() && !lockedSwing);
  }

  // Takes a share of the relative angular velocity out of every awake joint, as one angular impulse
  // along it, shared by the two bodies by their inertia about that axis. Asleep, nothing moves.
  void DampJoints(float seconds) {
    for (const auto& j : joints) {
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

  static bool Dormant(const BodyRecord& b) {
    // A kinematic body that nothing can touch and that holds no moving body needs no updates.
    if (!b.colliders.empty()) return false;
    for (const JointRecord* j : b.joints) {
      const BodyRecord* other = j->own == &b ? j->connected : j->own;
      if (other && !other->kinematic) return false;
    }
    return true;
  }

  // -- taking in the scene ----------------------------------------------------------------------------

  // Layers are plain node fields with no notification: look for changes before each step and
  // query. Queries filter by the new layer at once; pairs are sorted out at the next step.
  void NoteLayerChanges() {
    for (const auto& up : colliders) {
      ColliderRecord& r = *up;
      const int layer = r.node->layer();
      if (layer == r.layer) continue;
      r.layer = layer;
      if (r.object)
        UpdateStandaloneTag(r);
      else if (r.body)
        UpdateBodyTag(*r.body);
      layerChanged.push_back(r.handle);
    }
  }

  void ApplyLayerChanges() {
    NoteLayerChanges();
    std::vector<Handle<Collider>> changed = std::move(layerChanged);
    layerChanged.clear();
    for (const Handle<Collider>& handle : changed) {
      Collider* c = handle.Get();
      if (!c || !*c->m_record) continue;
      ColliderRecord& r = **c->m_record;
      if (r.object) {
        dynamics.refreshBroadphaseProxy(r.object.get());
        if (r.body)
          r.object->activate(true);
        else
          TouchStatic(r);
      } else if (r.body) {
        dynamics.refreshBroadphaseProxy(r.body->body.get());
        r.body->body->activate(true);
      }
      contacts.EndPairsOfUnless(r, detail::CollidersMayTouch);
    }
  }

  void RebuildDirtyShapes() {
    if (dirtyShapes.empty()) return;
    std::vector<Handle<Collider>> dirty = std::move(dirtyShapes);
    dirtyShapes.clear();
    for (const Handle<Collider>& handle : dirty) {
      Collider* c = handle.Get();
      if (!c || !*c->m_record) continue;
      ColliderRecord& r = **c->m_record;
      if (!r.shapeDirty) continue;
      r.shapeDirty = false;
      // Bullet may still point at the old shape until the object or body is rebuilt.
      detail::ShapeHolder old = std::move(r.shape);
      const bool part = r.body && r.childIndex >= 0;
      RemoveStandalone(r);
      BuildShape(r, WorldPoseOf(c->node()).scale);
      if (part)
        RebuildBody(*r.body);
      else
        Place(r);
    }
  }

  void MarkShapeDirty(ColliderRecord& r) {
    if (r.shapeDirty) return;
    r.shapeDirty = true;
    dirtyShapes.push_back(r.handle);
  }

  void ApplyPendingMoves() {
    std::vector<Handle<Rigidbody>> moves = std::move(pendingMoves);
    pendingMoves.clear();
    for (const Handle<Rigidbody>& handle : moves) {
      Rigidbody* rb = handle.Get();
      if (!rb || !*rb->m_record) continue;
      Node& node = rb->node();
      const NodePose now = WorldPoseOf(node);
      SetWorldPose(node, rb->m_movePosition->value_or(now.position),
                   rb->m_moveRotation->value_or(now.rotation));
      rb->m_movePosition->reset();
      rb->m_moveRotation->reset();
    }
  }

  // Kinematic bodies follow their nodes; a dynamic body whose node was placed by hand is
  // teleported there. Queries between steps look at the kinematic bodies only: nothing but the
  // game's own code moves a dynamic node between steps, and the next step takes that in.
  void SyncBodies(bool forQuery) {
    if (!forQuery) ApplyPendingMoves();
    for (BodyRecord* one : kinematic) {
      BodyRecord& b = *one;
      if (!b.inWorld || Dormant(b)) continue;
      btRigidBody& body = *b.body;
      const NodePose pose = WorldPoseOf(*b.node);
      CheckScale(b, pose);
      if (b.hasDescendantColliders) FollowChildNodes(b, pose);
      const btTransform t = ToBt(pose) * b.comOffset;
      if (SameTransform(t, body.getWorldTransform())) continue;
      // Bullet derives the kinematic velocity from the motion state at the step.
      b.motion->setWorldTransform(t);
      body.setWorldTransform(t);
      body.activate(true);
      if (forQuery) dynamics.updateSingleAabb(&body);
      b.movedStep = forQuery ? steps + 1 : steps;  // this step, or the next one after a query
    }
    if (forQuery) return;
    for (const auto& up : bodies) {
      BodyRecord& b = *up;
      if (!b.inWorld || b.kinematic) continue;
      const Node& node = *b.node;
      const Transform& tr = node.transform();
      if (tr.localPosition() == b.lastLocalPosition && tr.localRotation() == b.lastLocalRotation &&
          node.parent() == b.lastParent)
        continue;
      // Someone placed the node: the body goes there, keeping its velocity.
      const NodePose pose = WorldPoseOf(node);
      CheckScale(b, pose);
      const btTransform t = ToBt(pose) * b.comOffset;
      b.body->setCenterOfMassTransform(t);
      b.motion->setWorldTransform(t);
      b.body->activate(true);
      dynamics.updateSingleAabb(b.body.get());
      RememberLocal(b);
    }
  }

  void CheckScale(BodyRecord& b, const NodePose& pose) {
    for (ColliderRecord* c : b.colliders)
      if (c->node == b.node && !(c->builtScale == pose.scale)) MarkShapeDirty(*c);
  }

  // A kinematic body's colliders on animated child nodes move with those nodes.
  void FollowChildNodes(BodyRecord& b, const NodePose& bodyPose) {
    const btTransform toBody = ToBt(bodyPose).inverse();
    const btTransform toPrincipal = b.comOffset.inverse();
    bool changed = false;
    for (ColliderRecord* c : b.colliders) {
      const Node& n = c->component->node();
      if (&n == &b.component->node()) continue;
      const NodePose pose = WorldPoseOf(n);
      if (!(pose.scale == c->builtScale)) MarkShapeDirty(*c);
      const btTransform inBody = toBody * ToBt(pose);
      if (SameTransform(inBody, c->inBody)) continue;
      c->inBody = inBody;
      if (c->childIndex >= 0) {
        b.compound->updateChildTransform(c->childIndex, toPrincipal * inBody * c->shape.offset, false);
        changed = true;
      }
    }
    if (changed) b.compound->recalculateLocalAabb();
  }

  void SyncStandalone(bool forQuery) {
    for (ColliderRecord* one : standalone) {
      ColliderRecord& r = *one;
      if (r.body) {
        const btTransform t = BodyNodeTransform(*r.body) * r.inBody * r.shape.offset;
        if (!SameTransform(t, r.object->getWorldTransform())) {
          r.object->setWorldTransform(t);
          if (forQuery) dynamics.updateSingleAabb(r.object.get());
        }
        r.object->forceActivationState(r.body->body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
        continue;
      }
      const NodePose pose = WorldPoseOf(*r.node);
      if (pose.position == r.lastPose.position && pose.rotation == r.lastPose.rotation &&
          pose.scale == r.lastPose.scale)
        continue;
      if (!(pose.scale == r.builtScale)) MarkShapeDirty(r);
      WakeAround(*r.object);
      r.lastPose = pose;
      r.object->setWorldTransform(ToBt(pose) * r.shape.offset);
      dynamics.updateSingleAabb(r.object.get());
      TouchStatic(r);
    }
  }

  void Sync(bool forQuery) {
    if (forQuery) NoteLayerChanges();
    RebuildDirtyShapes();
    SyncBodies(forQuery);
    SyncStandalone(forQuery);
    RebuildDirtyShapes();  // scale changes found above
  }

  // -- stepping ----------------------------------------------------------------------------------------

  void Step(float seconds) {
    if (!(seconds > 0)) return;
    inStep = true;
    ++steps;
    ApplyLayerChanges();
    Sync(false);
    processed.clear();
    for (const auto& b : bodies) {
      b->tag.activeBefore = b->inWorld && b->body->isActive();
      b->velocityBefore = b->body->getLinearVelocity();
      if (b->tag.activeBefore)
        for (const ColliderRecord* c : b->colliders)
          if (!c->object) processed.push_back(c);
    }
    for (ColliderRecord* c : standalone) {
      c->tag.activeBefore = c->object->isActive();
      if (c->tag.activeBefore) processed.push_back(c);
    }

    DampJoints(seconds);
    dynamics.stepSimulation(seconds, 0, seconds);

    for (const Handle<Collider>& handle : resleep)
      if (Collider* c = handle.Get(); c && *c->m_record && (*c->m_record)->object && !(*c->m_record)->body)
        (*c->m_record)->object->setActivationState(ISLAND_SLEEPING);
    resleep.clear();
    WriteBack();
    contacts.Update(dispatcher, steps, processed);
    inStep = false;
  }

  void SortByDepth() {
    byDepth.clear();
    for (const auto& b : bodies) byDepth.push_back(b.get());
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    for (BodyRecord* b : byDepth) {
      const Node* parent = b->node->parent();
      b->parentBody = parent ? FindBodyFor(*parent) : nullptr;
      if (!b->parentBody && parent) b->lastParentPose = WorldPoseOf(*parent);
    }
    depthDirty = false;
  }

  // A dynamic body is where the simulation has it. Its node is written after every step it moved
  // in, and also when a node above it moved (a parent body, or the plain node it hangs from),
  // since the node would otherwise be carried away from its sleeping body.
  void WriteBack() {
    if (depthDirty) SortByDepth();
    for (BodyRecord* b : byDepth) {
      if (b->kinematic || !b->inWorld) continue;
      bool write = b->tag.activeBefore || b->body->isActive();
      if (b->parentBody) {
        write = write || b->parentBody->movedStep == steps;
      } else if (const Node* parent = b->node->parent()) {
        const NodePose pose = WorldPoseOf(*parent);
        if (!(pose.position == b->lastParentPose.position && pose.rotation == b->lastParentPose.rotation)) {
          write = true;
          b->lastParentPose = pose;
        }
      }
      if (!write) continue;
      const btTransform t = BodyNodeTransform(*b);
      SetWorldPose(*b->node, FromBt(t.getOrigin()), FromBt(t.getRotation()));
      RememberLocal(*b);
      b->movedStep = steps;
    }
  }

  void ApplySettings() {
    dynamics.setGravity(ToBt(Physics::gravity()));
    for (const auto& b : bodies) {
      if (!b->inWorld) continue;
      ApplyBodySettings(*b);
      UpdateBodyTag(*b);
      dynamics.refreshBroadphaseProxy(b->body.get());
      if (!b->kinematic) b->body->activate(true);
    }
    for (const auto& c : colliders) {
      if (!c->object) continue;
      UpdateStandaloneTag(*c);
      dynamics.refreshBroadphaseProxy(c->object.get());
      if (!c->body) TouchStatic(*c);
    }
    contacts.EndPairsUnless(detail::CollidersMayTouch);
  }

  template <class Record>
  static void EraseRecord(std::vector<std::unique_ptr<Record>>& list, Record& r,
                          std::unique_ptr<Record>& out) {
    const std::size_t i = r.index;
    out = std::move(list[i]);
    if (i + 1 != list.size()) {
      list[i] = std::move(list.back());
      list[i]->index = i;
    }
    list.pop_back();
  }
};

// ---- lifetime -------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine* engine) : m_impl(std::make_unique<Impl>(engine)) {
  gCompoundChildShapePairCallback = ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
  if (engine) {
    // Step may end this world (its last collider destroyed in a contact call): nothing after it.
    m_impl->stepping = engine->AddPhaseCallback(FramePhase::PhysicsStep,
                                                [this] { Step(m_impl->engine->clock().fixedDeltaTime); });
  }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  for (const WorldEntry& e : Worlds())
    if (e.world == &world) return e.physics.get();
  return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  return Find(Engine::Current().world());
}

PhysicsWorld& PhysicsWorld::Acquire(World& world) {
  if (PhysicsWorld* found = Find(world)) return *found;
  Engine* engine = nullptr;
  if (Engine::HasCurrent() && &Engine::Current().world() == &world) engine = &Engine::Current();
  if (!engine)
    Log::Error(
        "physics components were enabled in a world that is not the current engine's: they will not move or "
        "report contacts. Create and run physics scenes in the engine constructed last.");
  auto physics = std::unique_ptr<PhysicsWorld>(new PhysicsWorld(engine));
  PhysicsWorld& ref = *physics;
  Worlds().push_back({&world, std::move(physics)});
  return ref;
}

void PhysicsWorld::ReleaseIfEmpty() {
  if (m_impl->participants() != 0) return;
  if (m_impl->inStep) {
    m_impl->destroyPending = true;
    return;
  }
  auto& worlds = Worlds();
  auto it = std::find_if(worlds.begin(), worlds.end(),
                         [this](const WorldEntry& e) { return e.physics.get() == this; });
  if (it == worlds.end()) return;
  // Move it out first: the list must be consistent while the world dies.
  std::unique_ptr<PhysicsWorld> dying = std::move(it->physics);
  worlds.erase(it);
}

void PhysicsWorld::Step(float seconds) {
  m_impl->Step(seconds);
  if (m_impl->destroyPending) {
    m_impl->destroyPending = false;
    ReleaseIfEmpty();  // may destroy this
  }
}

void PhysicsWorld::SyncTransforms() {
  m_impl->Sync(true);
}

// ---- counts ----------------------------------------------------------------------------------------

std::size_t PhysicsWorld::bodyCount() const {
  return m_impl->bodies.size();
}

std::size_t PhysicsWorld::awakeBodyCount() const {
  std::size_t n = 0;
  for (const auto& b : m_impl->bodies)
    if (b->inWorld && !b->kinematic && b->body->isActive()) ++n;
  return n;
}

std::size_t PhysicsWorld::colliderCount() const {
  return m_impl->colliders.size();
}

std::size_t PhysicsWorld::jointCount() const {
  return m_impl->connectedJoints;
}

std::size_t PhysicsWorld::touchingPairCount() const {
  return m_impl->contacts.pairCount();
}

std::uint64_t PhysicsWorld::stepCount() const {
  return m_impl->steps;
}

// ---- queries ---------------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
  m_impl->Sync(true);
  return m_impl->queries.OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
  m_impl->Sync(true);
  return m_impl->queries.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
  m_impl->Sync(true);
  return m_impl->queries.Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
  m_impl->Sync(true);
  return m_impl->queries.RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

// ---- colliders ----------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (*collider.m_record || !collider.attached() || !collider.node().world()) return;
  PhysicsWorld& physics = Acquire(*collider.node().world());
  Impl& impl = *physics.m_impl;
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *record;
  r.world = &physics;
  r.component = &collider;
  r.node = &collider.node();
  r.handle = &collider;
  r.order = impl.nextOrder++;
  r.layer = collider.node().layer();
  r.trigger = collider.isTrigger();
  r.index = impl.colliders.size();
  *collider.m_record = &r;
  impl.colliders.push_back(std::move(record));
  impl.Attach(r, impl.BodyFor(r, true));
  impl.BuildShape(r, WorldPoseOf(collider.node()).scale);
  impl.Place(r);
}

void PhysicsWorld::Unregister(Collider& collider) {
  ColliderRecord* r = *collider.m_record;
  if (!r) return;
  PhysicsWorld& physics = *r->world;
  Impl& impl = *physics.m_impl;
  // Switched off on a node that stays active: its own node hears of the end too. A node going
  // inactive or being destroyed hears nothing more.
  const bool tellOwnNode = !collider.enabled() && collider.attached() && collider.node().activeInHierarchy();
  impl.Unplace(*r);
  *collider.m_record = nullptr;
  std::unique_ptr<ColliderRecord> dying;
  Impl::EraseRecord(impl.colliders, *r, dying);
  impl.contacts.EndPairsOf(*dying,
                           tellOwnNode ? ContactTracker::Tell::BothSides : ContactTracker::Tell::OtherSide);
  dying.reset();
  physics.ReleaseIfEmpty();
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
  if (ColliderRecord* r = *collider.m_record) r->world->m_impl->MarkShapeDirty(*r);
}

void PhysicsWorld::ColliderKindChanged(Collider& collider) {
  ColliderRecord* r = *collider.m_record;
  if (!r) return;
  Impl& impl = *r->world->m_impl;
  Handle<Collider> alive = &collider;
  impl.contacts.EndPairsOf(*r, ContactTracker::Tell::BothSides);
  if (!alive || *collider.m_record != r) return;  // a handler took it out of the world
  impl.Unplace(*r);
  r->trigger = collider.isTrigger();
  impl.Attach(*r, impl.BodyFor(*r));
  impl.Place(*r);
}

Rigidbody* PhysicsWorld::AttachedBodyOf(const Collider& collider) {
  const ColliderRecord* r = *collider.m_record;
  return r && r->body ? r->body->component : nullptr;
}

// ---- bodies ---------------------------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& rigidbody) {
  if (*rigidbody.m_record || !rigidbody.attached() || !rigidbody.node().world()) return;
  Node& node = rigidbody.node();
  if (node.GetComponents<Rigidbody>().size() > 1) {
    Log::Error("node '" + node.name() +
               "' has more than one Rigidbody; only the first one is simulated. Remove the others.");
    if (node.GetComponent<Rigidbody>() != &rigidbody) return;
  }
  PhysicsWorld& physics = Acquire(*node.world());
  Impl& impl = *physics.m_impl;
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& b = *record;
  b.world = &physics;
  b.component = &rigidbody;
  b.node = &node;
  b.handle = &rigidbody;
  b.order = impl.nextOrder++;
  b.index = impl.bodies.size();
  b.compound = std::make_unique<btCompoundShape>(true, 1);
  b.motion = std::make_unique<btDefaultMotionState>(ToBt(WorldPoseOf(node)));
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), b.motion.get(), b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.kinematic = rigidbody.isKinematic();
  *rigidbody.m_record = &b;
  impl.bodies.push_back(std::move(record));

  // Colliders below that now belong to this body move over to it.
  for (Collider* c : node.GetComponentsInChildren<Collider>()) {
    ColliderRecord* r = *c->m_record;
    if (!r || r->world != &physics) continue;
    BodyRecord* owner = impl.BodyFor(*r);
    if (owner == r->body) continue;
    impl.Unplace(*r);
    impl.Attach(*r, owner);
    if (r->trigger && r->shape.shape) {
      r->inBody = impl.RelativeToBody(b, *r);
      impl.AddStandalone(*r);  // placed against the new body once it is built below
    }
  }
  impl.RebuildBody(b);
  impl.ConnectWaitingJoints();
  if (rigidbody.m_movePosition->has_value() || rigidbody.m_moveRotation->has_value())
    impl.pendingMoves.emplace_back(&rigidbody);
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
  BodyRecord* b = *rigidbody.m_record;
  if (!b) return;
  PhysicsWorld& physics = *b->world;
  Impl& impl = *physics.m_impl;
  std::vector<JointRecord*> joined = b->joints;
  for (JointRecord* j : joined) impl.Disconnect(*j);
  if (b->inWorld) {
    if (!b->kinematic) {
      rigidbody.m_velocity = FromBt(b->body->getLinearVelocity());
      rigidbody.m_angularVelocity = FromBt(b->body->getAngularVelocity());
    }
    impl.WakeAround(*b->body);
    impl.dynamics.removeRigidBody(b->body.get());
    b->inWorld = false;
  }
  std::vector<Handle<Collider>> orphans;
  for (ColliderRecord* c : std::vector<ColliderRecord*>(b->colliders)) {
    impl.RemoveStandalone(*c);
    c->childIndex = -1;
    c->body = nullptr;
    orphans.push_back(c->handle);
  }
  b->colliders.clear();
  *rigidbody.m_record = nullptr;
  std::erase(impl.kinematic, b);
  std::unique_ptr<BodyRecord> dying;
  Impl::EraseRecord(impl.bodies, *b, dying);
  impl.depthDirty = true;
  dying.reset();

  // Its colliders go to the next body up, or become static.
  for (const Handle<Collider>& handle : orphans) {
    Collider* c = handle.Get();
    if (!c || !*c->m_record) continue;
    ColliderRecord& r = **c->m_record;
    impl.Attach(r, impl.BodyFor(r));
    impl.Place(r);
  }
  for (const Handle<Collider>& handle : orphans) {
    Collider* c = handle.Get();
    if (c && *c->m_record) impl.contacts.EndPairsOfUnless(**c->m_record, detail::CollidersMayTouch);
  }
  physics.ReleaseIfEmpty();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rigidbody) {
  BodyRecord* b = *rigidbody.m_record;
  if (!b) return;
  Impl& impl = *b->world->m_impl;
  const bool structural = b->kinematic != rigidbody.isKinematic() || b->body->getMass() != rigidbody.mass();
  if (structural && !(b->kinematic && rigidbody.isKinematic())) {
    std::vector<Handle<Collider>> attached;
    for (ColliderRecord* c : b->colliders) attached.push_back(c->handle);
    impl.RebuildBody(*b);
    // A kinematic body's solid colliders meet no static or kinematic colliders: those pairs end.
    for (const Handle<Collider>& handle : attached)
      if (Collider* c = handle.Get(); c && *c->m_record)
        impl.contacts.EndPairsOfUnless(**c->m_record, detail::CollidersMayTouch);
    return;
  }
  b->kinematic = rigidbody.isKinematic();
  impl.ApplyBodySettings(*b);
  if (!b->kinematic) b->body->activate(true);
}

// ---- joints ----------------------------------------------------------------------------------------------

void PhysicsWorld::Register(CharacterJoint& joint) {
  if (*joint.m_record || !joint.attached() || !joint.node().world()) return;
  if (!joint.node().GetComponent<Rigidbody>())
    Log::Error(NameOf(joint) +
               " needs a Rigidbody on the same node to move; add one. The joint holds nothing until then.");
  PhysicsWorld& physics = Acquire(*joint.node().world());
  Impl& impl = *physics.m_impl;
  auto record = std::make_unique<JointRecord>();
  JointRecord& j = *record;
  j.world = &physics;
  j.component = &joint;
  j.handle = &joint;
  j.index = impl.joints.size();
  *joint.m_record = &j;
  impl.joints.push_back(std::move(record));
  impl.Connect(j);
}

void PhysicsWorld::Unregister(CharacterJoint& joint) {
  JointRecord* j = *joint.m_record;
  if (!j) return;
  PhysicsWorld& physics = *j->world;
  Impl& impl = *physics.m_impl;
  impl.Disconnect(*j);
  *joint.m_record = nullptr;
  joint.m_rest->recorded = false;
  std::unique_ptr<JointRecord> dying;
  Impl::EraseRecord(impl.joints, *j, dying);
  dying.reset();
  physics.ReleaseIfEmpty();
}

void PhysicsWorld::JointChanged(CharacterJoint& joint) {
  JointRecord* j = *joint.m_record;
  if (!j) return;
  Impl& impl = *j->world->m_impl;
  // Connect takes the pose now as the rest pose when the partner is a new one.
  impl.Disconnect(*j);
  impl.Connect(*j);
}

void PhysicsWorld::MoveRequested(Rigidbody& rigidbody) {
  if (BodyRecord* b = *rigidbody.m_record) {
    b->world->m_impl->pendingMoves.emplace_back(&rigidbody);
    b->body->activate(true);
  }
}

bool PhysicsWorld::JointConnected(const CharacterJoint& joint) {
  const JointRecord* j = *joint.m_record;
  return j && j->constraint;
}

void PhysicsWorld::SettingsChanged() {
  // Ending pairs calls handlers, which may end worlds: look each one up again.
  std::vector<const World*> worlds;
  for (const WorldEntry& e : Worlds()) worlds.push_back(e.world);
  for (const World* w : worlds)
    if (PhysicsWorld* physics = Find(*w)) physics->m_impl->ApplySettings();
}

}  // namespace engine
