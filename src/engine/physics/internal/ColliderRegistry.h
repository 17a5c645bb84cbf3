#pragma once
// ColliderRegistry: internal to engine/physics (it brings in Bullet through BulletBridge.h; include
// it from .cpp files of this folder only). The Colliders of one physics world: their records, which
// body each belongs to, and their presence in Bullet, either as a part of their body's shape or as
// an object of their own (static colliders and triggers, "standalone" here).
//
// A solid collider on a body is a child shape of that body: placing or removing one asks the
// BodyRegistry to rebuild the body. Static colliders are kept asleep in Bullet; one that changes is
// woken for a single step (TouchStatic, then ResleepTouched after the step).
//
// Lifetime: owned by the world's PhysicsWorld::Impl; the bodies must outlive it. Records live from
// Add to Remove; a Handle<Collider> finds the record again through RecordOf. Threading: main thread
// only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class BodyRegistry;

class ColliderRegistry {
 public:
  ColliderRegistry(btDiscreteDynamicsWorld& dynamics, btBroadphaseInterface& broadphase, BodyRegistry& bodies)
      : m_dynamics(dynamics), m_broadphase(broadphase), m_bodies(bodies) {}
  ~ColliderRegistry();
  ColliderRegistry(const ColliderRegistry&) = delete;
  ColliderRegistry& operator=(const ColliderRegistry&) = delete;

  // Gives the collider its record (the component points at it), its body, its shape and its place
  // in Bullet. `order`: its place in the world's registration order (ties in contacts and queries).
  detail::ColliderRecord& Add(Collider& collider, PhysicsWorld& world, std::uint64_t order);
  // Takes the collider out of Bullet and off its body, and hands over its record: the caller ends
  // its contact pairs with it, then lets it go.
  std::unique_ptr<detail::ColliderRecord> Remove(detail::ColliderRecord& r);
  // isTrigger changed (its pairs already ended): it goes back in as the new kind.
  void ChangeKind(detail::ColliderRecord& r);

  // A body arrived: colliders on its node and below that now belong to it move over to it (its
  // solid parts take effect when the body is rebuilt).
  void AdoptBelow(detail::BodyRecord& body);
  // A body is leaving: its colliders come off it; the handles say which, for Reattach.
  std::vector<Handle<Collider>> ReleaseFrom(detail::BodyRecord& body);
  // Colliders released from a body go to the next body up, or become static.
  void Reattach(const std::vector<Handle<Collider>>& released);

  // Gives the collider its presence in Bullet: a part of its body's shape, or an object of its own.
  void Place(detail::ColliderRecord& r);
  void RemoveStandalone(detail::ColliderRecord& r);
  // A static collider was changed: it and what is near it are woken for the next step.
  void TouchStatic(detail::ColliderRecord& r);
  // After a step: the static colliders woken for it go back to sleep.
  void ResleepTouched();
  // Gravity or the layer matrix changed: every standalone object takes it in.
  void ApplyWorldSettings();

  // The record of a collider that still exists and is registered; null otherwise.
  static detail::ColliderRecord* RecordOf(const Handle<Collider>& collider);

  const std::vector<std::unique_ptr<detail::ColliderRecord>>& all() const { return m_colliders; }
  // The colliders with an object of their own.
  const std::vector<detail::ColliderRecord*>& standalone() const { return m_standalone; }
  std::size_t size() const { return m_colliders.size(); }

 private:
  detail::BodyRecord* BodyFor(const detail::ColliderRecord& r, bool warn = false) const;
  void AddStandalone(detail::ColliderRecord& r);
  void Unplace(detail::ColliderRecord& r);
  static void Attach(detail::ColliderRecord& r, detail::BodyRecord* body);
  static void Detach(detail::ColliderRecord& r);

  btDiscreteDynamicsWorld& m_dynamics;
  btBroadphaseInterface& m_broadphase;
  BodyRegistry& m_bodies;
  std::vector<std::unique_ptr<detail::ColliderRecord>> m_colliders;
  std::vector<detail::ColliderRecord*> m_standalone;
  std::vector<Handle<Collider>> m_resleep;  // static colliders woken for one step
};

}  // namespace engine
