#pragma once
// Internal to engine/physics: the state behind a PhysicsWorld (its Bullet world, the records of its
// components, what changed since the last step) and the operations on it. The operations are
// spread over three files by concern:
//   PhysicsWorldBodies.cpp  tags, waking, colliders' presence in Bullet, building bodies
//   PhysicsWorldJoints.cpp  connecting joints, their limits and damping
//   PhysicsWorldStep.cpp    taking in the scene before a step or query, the step, writing back
// PhysicsWorld.cpp holds the public operations and the registration of components.
// Threading: main thread only, like PhysicsWorld.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Subscription.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerPairFilter.h"
#include "engine/physics/LimitedDepenetrationSolver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneQueries.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/SleepAwareDynamicsWorld.h"

namespace engine {
namespace detail {

// "Rigidbody on 'Hips'", for messages.
inline std::string NameOf(const Component& c) {
  return std::string(c.TypeName()) + " on '" + c.node().name() + "'";
}

}  // namespace detail

struct PhysicsWorld::Impl {
  using ColliderRecord = detail::ColliderRecord;
  using BodyRecord = detail::BodyRecord;
  using JointRecord = detail::JointRecord;

  explicit Impl(Engine* stepper) : engine(stepper) {
    dynamics.setGravity(detail::ToBt(Physics::gravity()));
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

  static std::uint32_t MaskOfBits(std::uint32_t bits);
  static void UpdateStandaloneTag(ColliderRecord& r);
  static void UpdateBodyTag(BodyRecord& b);

  // -- waking ------------------------------------------------------------------------------------------

  void WakeAround(const btVector3& min, const btVector3& max);
  void WakeAround(const btCollisionObject& object);
  void TouchStatic(ColliderRecord& r);

  // -- standalone colliders (static ones and triggers) ------------------------------------------------

  btTransform BodyNodeTransform(const BodyRecord& b) const;
  void AddStandalone(ColliderRecord& r);
  void RemoveStandalone(ColliderRecord& r);

  // -- attaching colliders to bodies ---------------------------------------------------------------

  BodyRecord* FindBodyFor(const Node& node) const;
  BodyRecord* BodyFor(const ColliderRecord& r, bool warn = false) const;
  void Place(ColliderRecord& r);
  void Unplace(ColliderRecord& r);
  void Attach(ColliderRecord& r, BodyRecord* body);
  void Detach(ColliderRecord& r);
  btTransform RelativeToBody(const BodyRecord& b, const ColliderRecord& r) const;

  // -- bodies ----------------------------------------------------------------------------------------

  void ApplyBodySettings(BodyRecord& b);
  void RebuildBody(BodyRecord& b);
  static void RememberLocal(BodyRecord& b);

  // -- joints ---------------------------------------------------------------------------------------

  void Connect(JointRecord& j);
  static void ApplyLimits(JointRecord& j);
  void Disconnect(JointRecord& j);
  void ConnectWaitingJoints();
  static bool AtLimit(btConeTwistConstraint& c);
  void DampJoints(float seconds);
  static bool Dormant(const BodyRecord& b);

  // -- taking in the scene ----------------------------------------------------------------------------

  void NoteLayerChanges();
  void ApplyLayerChanges();
  void RebuildDirtyShapes();
  void MarkShapeDirty(ColliderRecord& r);
  void ApplyPendingMoves();
  void SyncBodies(bool forQuery);
  void CheckScale(BodyRecord& b, const NodePose& pose);
  void FollowChildNodes(BodyRecord& b, const NodePose& bodyPose);
  void SyncStandalone(bool forQuery);
  void Sync(bool forQuery);

  // -- stepping ----------------------------------------------------------------------------------------

  void Step(float seconds);
  void SortByDepth();
  void WriteBack();
  void ApplySettings();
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

}  // namespace engine
