#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromBt;
using detail::JointRecord;
using detail::NameOf;
using detail::ToBt;

namespace {

// Bullet calls these for each child shape of a body's compound against the other object's shape,
// so that a body whose colliders sit on several layers collides per collider.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
  auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
  if (!ra || !rb) return true;
  return detail::CollidersMayTouch(*ra, *rb);
}

struct WorldEntry {
  const World* world;
  std::unique_ptr<PhysicsWorld> physics;
};

std::vector<WorldEntry>& Worlds() {
  static std::vector<WorldEntry> worlds;
  return worlds;
}

}  // namespace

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

std::size_t PhysicsWorld::activeBodyCount() const {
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
