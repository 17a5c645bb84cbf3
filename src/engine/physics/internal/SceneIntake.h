#pragma once
// SceneIntake: internal to engine/physics (it brings in Bullet through BulletBridge.h; include it
// from .cpp files of this folder only). Brings one physics world up to date with its scene before a
// step or a query: layers changed on nodes, shapes marked dirty (settings or world scale), the
// MovePosition / MoveRotation requests since the last step, kinematic bodies and static colliders
// that follow their nodes, and dynamic bodies whose nodes were placed by hand.
//
// Layers are plain node fields with no notification, so they are looked for on every intake.
// Queries see the new layers at once; the pairs they break end at the next step.
//
// Lifetime: owned by the world's PhysicsWorld::Impl, next to the parts it feeds; it holds only
// handles between calls. Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class BodyRegistry;
class ColliderRegistry;
class ContactTracker;

class SceneIntake {
 public:
  SceneIntake(btDiscreteDynamicsWorld& dynamics, btBroadphaseInterface& broadphase, ContactTracker& contacts,
              ColliderRegistry& colliders, BodyRegistry& bodies)
      : m_dynamics(dynamics),
        m_broadphase(broadphase),
        m_contacts(contacts),
        m_colliders(colliders),
        m_bodies(bodies) {}
  SceneIntake(const SceneIntake&) = delete;
  SceneIntake& operator=(const SceneIntake&) = delete;

  // Before step number `step` (counted from 1): everything, pending moves included. Pairs that a
  // layer change broke end here, calling their handlers (which may destroy anything).
  void ForStep(std::uint64_t step);
  // Before a query between steps: what a query can see (kinematic bodies, static colliders, shapes,
  // layers); the rest waits for the next step, `nextStep`.
  void ForQuery(std::uint64_t nextStep);

  // The collider's shape is rebuilt at the next intake.
  void MarkShapeDirty(detail::ColliderRecord& r);
  // The body has a MovePosition or MoveRotation waiting: applied at the next step.
  void AddMove(Rigidbody& body);

 private:
  void NoteLayerChanges();
  void ApplyLayerChanges();
  void RebuildDirtyShapes();
  void ApplyPendingMoves();
  void Sync(bool forQuery, std::uint64_t movedStep);
  void SyncBodies(bool forQuery, std::uint64_t movedStep);
  void CheckScale(detail::BodyRecord& b, const NodePose& pose);
  void FollowChildNodes(detail::BodyRecord& b, const NodePose& bodyPose);
  void SyncStandalone(bool forQuery);
  static bool Dormant(const detail::BodyRecord& b);

  btDiscreteDynamicsWorld& m_dynamics;
  btBroadphaseInterface& m_broadphase;
  ContactTracker& m_contacts;
  ColliderRegistry& m_colliders;
  BodyRegistry& m_bodies;
  std::vector<Handle<Rigidbody>> m_pendingMoves;  // MovePosition / MoveRotation since the last step
  std::vector<Handle<Collider>> m_dirtyShapes;
  std::vector<Handle<Collider>> m_layerChanged;  // seen by a query, not yet by a step
};

}  // namespace engine
