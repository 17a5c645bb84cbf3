/*
 * Gives a scene world its Bullet simulation on demand and hands component events, steps and
 * queries to the parts held in Impl. A registering component goes through Acquire, which finds or
 * creates the PhysicsWorld in the scene's SceneState; from then on the component's record leads
 * back to that world. Unregistering ends in ReleaseIfEmpty, which destroys the world once nothing
 * takes part in it, or leaves that to the end of a running Step. Contact handlers run inside
 * several of these calls and may remove components, so handles are looked up again afterwards.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::JointRecord;
using detail::NameOf;

namespace {

// Bullet calls these for each child shape of a body's compound against the other object's shape,
// so that a body whose colliders sit on several layers collides per collider.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  // The casts rely on a shape's user pointer being either its ColliderRecord or null. A shape
  // without a record is let through.
  auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
  auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
  if (!ra || !rb) return true;
  return detail::CollidersMayTouch(*ra, *rb);
}

}  // namespace

// The physics world, which reads the settings, is declared after them so that it goes first.
struct PhysicsWorld::SceneState {
  // The physics world keeps a pointer to this member, so it must stay in place while that world
  // exists.
  PhysicsSettings settings;
  std::unique_ptr<PhysicsWorld> physics;
};

// ---- lifetime -------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine* engine, World& scene, const PhysicsSettings& settings)
    : m_scene(&scene), m_settings(&settings), m_impl(std::make_unique<Impl>(engine, settings)) {
  // These are Bullet globals shared by all worlds in the process, so the filter may depend only on
  // the two shapes, not on a particular PhysicsWorld.
  gCompoundChildShapePairCallback = ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
  // Without an engine no callback is added, and the world advances only when Step is called
  // directly. The callback captures this, so its registration is kept in m_impl, which goes with
  // this object.
  if (engine) {
    // Step may end this world (its last collider destroyed in a contact call): nothing after it.
    m_impl->stepping = engine->AddPhaseCallback(FramePhase::PhysicsStep,
                                                [this] { Step(m_impl->engine->clock().fixedDeltaTime); });
  }
}

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Null has two causes: the world has no physics state, or it has settings only, as when gravity
// was edited before the first collider was enabled.
PhysicsWorld* PhysicsWorld::Find(const World& world) {
  const SceneState* state = world.FindState<SceneState>();
  return state ? state->physics.get() : nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  return Find(Engine::Current().world());
}

// The defaults are one object shared by worlds without state. A reference taken before
// EditSettings first makes the state goes on showing the defaults, so ask again after that.
const PhysicsSettings& PhysicsWorld::SettingsOf(const World& world) {
  static const PhysicsSettings defaults;
  const SceneState* state = world.FindState<SceneState>();
  return state ? state->settings : defaults;
}

PhysicsSettings& PhysicsWorld::EditSettings(World& world) {
  return world.State<SceneState>().settings;
}

// The engine is chosen only when the physics world is created. One created without an engine stays
// unstepped even if its own engine becomes current later, until it is emptied and created anew.
PhysicsWorld& PhysicsWorld::Acquire(World& world) {
  SceneState& state = world.State<SceneState>();
  if (state.physics) return *state.physics;
  Engine* engine = nullptr;
  if (Engine::HasCurrent() && &Engine::Current().world() == &world) engine = &Engine::Current();
  if (!engine)
    Log::Error(
        "physics components were enabled in a world that is not the current engine's: they will not move or "
        "report contacts. Create and run physics scenes in the engine constructed last.");
  // The constructor is private, so make_unique could not call it.
  state.physics.reset(new PhysicsWorld(engine, world, state.settings));
  return *state.physics;
}

// The stepper must not lose its world in mid-run, so during a step only a flag is set and Step
// asks again afterwards.
void PhysicsWorld::ReleaseIfEmpty() {
  if (m_impl->participants() != 0) return;
  if (m_impl->stepper.running()) {
    m_impl->destroyPending = true;
    return;
  }
  SceneState* state = m_scene->FindState<SceneState>();
  // Once the pointer is moved out below, a nested call made while the world dies finds null here
  // and stops.
  if (!state || state->physics.get() != this) return;
  // Moved out first: the world reads as having no physics while this one dies.
  std::unique_ptr<PhysicsWorld> dying = std::move(state->physics);
}

void PhysicsWorld::Step(float seconds) {
  m_impl->stepper.Run(seconds);
  // ReleaseIfEmpty counts again instead of trusting the flag: if a contact handler destroys the
  // last collider and another is enabled in the same step, the count is 1 and the world stays.
  if (m_impl->destroyPending) {
    m_impl->destroyPending = false;
    ReleaseIfEmpty();  // may destroy this
  }
}

void PhysicsWorld::SyncTransforms() {
  m_impl->SyncForQuery();
}

// ---- counts ----------------------------------------------------------------------------------------

std::size_t PhysicsWorld::bodyCount() const {
  return m_impl->bodies.size();
}

std::size_t PhysicsWorld::activeBodyCount() const {
  std::size_t n = 0;
  for (const auto& b : m_impl->bodies.all())
    if (b->inWorld && !b->kinematic && b->body->isActive()) ++n;
  return n;
}

std::size_t PhysicsWorld::colliderCount() const {
  return m_impl->colliders.size();
}

std::size_t PhysicsWorld::jointCount() const {
  return m_impl->joints.connectedCount();
}

std::size_t PhysicsWorld::touchingPairCount() const {
  return m_impl->contacts.pairCount();
}

std::uint64_t PhysicsWorld::stepCount() const {
  return m_impl->stepper.stepCount();
}

// ---- queries ---------------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
  // Without this the query would see nodes where the last sync left them, not where game code has
  // moved them since.
  m_impl->SyncForQuery();
  return m_impl->queries.OverlapSphere(center, radius, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
  m_impl->SyncForQuery();
  return m_impl->queries.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
  m_impl->SyncForQuery();
  return m_impl->queries.Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
  m_impl->SyncForQuery();
  return m_impl->queries.RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

// ---- colliders ----------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  // A second call for a registered collider does nothing, so enable hooks may repeat it.
  if (*collider.m_record || !collider.attached() || !collider.node().world()) return;
  PhysicsWorld& physics = Acquire(*collider.node().world());
  Impl& impl = *physics.m_impl;
  // Colliders and bodies draw from the same counter, so no two of them share an order number.
  impl.colliders.Add(collider, physics, impl.nextOrder++);
}

void PhysicsWorld::Unregister(Collider& collider) {
  ColliderRecord* r = *collider.m_record;
  if (!r) return;
  PhysicsWorld& physics = *r->world;
  Impl& impl = *physics.m_impl;
  // Switched off on a node that stays active: its own node hears of the end too. A node going
  // inactive or being destroyed hears nothing more.
  const bool tellOwnNode = !collider.enabled() && collider.attached() && collider.node().activeInTree();
  // Remove hands over the record instead of destroying it, because ending its pairs still needs
  // it.
  std::unique_ptr<ColliderRecord> dying = impl.colliders.Remove(*r);
  impl.contacts.EndPairsOf(*dying,
                           tellOwnNode ? ContactTracker::Tell::BothSides : ContactTracker::Tell::OtherSide);
  // The record refers to this physics world, so it goes before the call that may destroy that
  // world.
  dying.reset();
  physics.ReleaseIfEmpty();
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
  if (ColliderRecord* r = *collider.m_record) r->world->m_impl->intake.MarkShapeDirty(*r);
}

void PhysicsWorld::ColliderKindChanged(Collider& collider) {
  ColliderRecord* r = *collider.m_record;
  if (!r) return;
  Impl& impl = *r->world->m_impl;
  // The handle goes null if a handler destroys the collider; comparing the record also catches one
  // that was merely unregistered.
  Handle<Collider> alive = &collider;
  impl.contacts.EndPairsOf(*r, ContactTracker::Tell::BothSides);
  if (!alive || *collider.m_record != r) return;  // a handler took it out of the world
  impl.colliders.ChangeKind(*r);
}

// Null both for an unregistered collider and for a registered one that has no body.
Rigidbody* PhysicsWorld::AttachedBodyOf(const Collider& collider) {
  const ColliderRecord* r = *collider.m_record;
  return r && r->body ? r->body->component : nullptr;
}

// ---- bodies ---------------------------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& rigidbody) {
  if (*rigidbody.m_record || !rigidbody.attached() || !rigidbody.node().world()) return;
  Node& node = rigidbody.node();
  // With two on a node, registering the first logs the error and carries on, while registering the
  // second logs it and stops.
  if (node.GetComponents<Rigidbody>().size() > 1) {
    Log::Error("node '{}' has more than one Rigidbody; only the first one is simulated. Remove the others.",
               node.name());
    if (node.GetComponent<Rigidbody>() != &rigidbody) return;
  }
  PhysicsWorld& physics = Acquire(*node.world());
  Impl& impl = *physics.m_impl;
  // The order matters: the body needs its record before it can adopt colliders, its shape and mass
  // are built from the adopted colliders, and joint frames depend on the resulting centre of mass.
  BodyRecord& b = impl.bodies.Add(rigidbody, physics, impl.nextOrder++);
  impl.colliders.AdoptBelow(b);
  impl.bodies.Rebuild(b);
  impl.joints.ConnectWaiting();
  // A move requested before the body had a record was not queued by MoveRequested, so it is queued
  // now.
  if (rigidbody.m_movePosition->has_value() || rigidbody.m_moveRotation->has_value())
    impl.intake.AddMove(rigidbody);
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody) {
  BodyRecord* b = *rigidbody.m_record;
  if (!b) return;
  PhysicsWorld& physics = *b->world;
  Impl& impl = *physics.m_impl;
  impl.bodies.TakeOut(*b);
  // The colliders let go of the body before Erase, since their records point to it.
  const std::vector<Handle<Collider>> released = impl.colliders.ReleaseFrom(*b);
  impl.bodies.Erase(*b);

  // Its colliders go to the next body up, or become static.
  impl.colliders.Reattach(released);
  // Pairs that may still touch go on without an end being reported. Records are looked up anew
  // each time, as a handler called for an earlier collider may have removed a later one.
  for (const Handle<Collider>& handle : released)
    if (ColliderRecord* r = ColliderRegistry::RecordOf(handle))
      impl.contacts.EndPairsOfUnless(*r, detail::CollidersMayTouch);
  physics.ReleaseIfEmpty();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rigidbody) {
  BodyRecord* b = *rigidbody.m_record;
  if (!b) return;
  Impl& impl = *b->world->m_impl;
  // A kinematic body has mass 0 in Bullet, so one authored with mass 5 compares as 0 != 5 on every
  // call. The next condition keeps a body that was and stays kinematic from being rebuilt for
  // that.
  const bool structural = b->kinematic != rigidbody.isKinematic() || b->body->getMass() != rigidbody.mass();
  if (structural && !(b->kinematic && rigidbody.isKinematic())) {
    // Handles are copied first because handlers called below may change the body's own list.
    std::vector<Handle<Collider>> attached;
    for (ColliderRecord* c : b->colliders) attached.push_back(c->handle);
    impl.bodies.Rebuild(*b);
    // A kinematic body's solid colliders meet no static or kinematic colliders: those pairs end.
    for (const Handle<Collider>& handle : attached)
      if (ColliderRecord* r = ColliderRegistry::RecordOf(handle))
        impl.contacts.EndPairsOfUnless(*r, detail::CollidersMayTouch);
    return;
  }
  b->kinematic = rigidbody.isKinematic();
  impl.bodies.ApplySettings(*b);
  // A sleeping body would not respond to changed gravity until something else woke it.
  if (!b->kinematic) b->body->activate(true);
}

void PhysicsWorld::MoveRequested(Rigidbody& rigidbody) {
  if (BodyRecord* b = *rigidbody.m_record) {
    b->world->m_impl->intake.AddMove(rigidbody);
    b->body->activate(true);
  }
}

// ---- joints ----------------------------------------------------------------------------------------------

void PhysicsWorld::Register(CharacterJoint& joint) {
  if (*joint.m_record || !joint.attached() || !joint.node().world()) return;
  // Only logged: the joint is added all the same, and registering a Rigidbody later tries the
  // waiting joints again.
  if (!joint.node().GetComponent<Rigidbody>())
    Log::Error("{} needs a Rigidbody on the same node to move; add one. The joint holds nothing until then.",
               NameOf(joint));
  PhysicsWorld& physics = Acquire(*joint.node().world());
  physics.m_impl->joints.Add(joint, physics);
}

void PhysicsWorld::Unregister(CharacterJoint& joint) {
  JointRecord* j = *joint.m_record;
  if (!j) return;
  // Taken from the record before Remove, after which the record must not be used.
  PhysicsWorld& physics = *j->world;
  physics.m_impl->joints.Remove(*j);
  physics.ReleaseIfEmpty();
}

void PhysicsWorld::JointChanged(CharacterJoint& joint) {
  JointRecord* j = *joint.m_record;
  if (!j) return;
  JointSet& joints = j->world->m_impl->joints;
  // Connect takes the pose now as the rest pose when the partner is a new one.
  joints.Disconnect(*j);
  joints.Connect(*j);
}

// A record alone is not enough, since a registered joint has no constraint while it waits for a
// body.
bool PhysicsWorld::JointConnected(const CharacterJoint& joint) {
  const JointRecord* j = *joint.m_record;
  return j && j->constraint;
}

// ---- settings ------------------------------------------------------------------------------------------

void PhysicsWorld::SettingsChanged(World& world) {
  // Ending pairs calls handlers, which may end this physics world: nothing after it.
  if (PhysicsWorld* physics = Find(world)) physics->m_impl->ApplySettings();
}

void PhysicsWorld::Impl::ApplySettings() {
  dynamics.setGravity(detail::ToBt(settings.gravity()));
  bodies.ApplyWorldSettings();
  colliders.ApplyWorldSettings();
  // Last, so that pairs are judged by the new layer matrix and no member is used after handlers
  // have run.
  contacts.EndPairsUnless(detail::CollidersMayTouch);
}

}  // namespace engine
