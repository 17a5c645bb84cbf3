/*
 * Keeps a record for each registered collider and decides how it appears in Bullet: as a child
 * shape of its body, as an object of its own, or, without a shape, not at all. BodyFor picks the
 * owner, Attach links the two and Place chooses the form; Unplace undoes both steps. Add,
 * ChangeKind and Reattach run this path in that order, since Place reads the body, the trigger
 * flag and the shape. m_colliders owns the records, while m_standalone and the bodies' collider
 * lists hold raw pointers, so a record must leave those before it dies.
 */
#include "engine/physics/internal/ColliderRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyRegistry.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::NameOf;
using detail::ToBt;

ColliderRegistry::~ColliderRegistry() {
  // Normally empty by now; never leave Bullet pointing at freed objects.
  for (auto& c : m_colliders)
    if (c->object) m_dynamics.removeCollisionObject(c->object.get());
}

ColliderRecord& ColliderRegistry::Add(Collider& collider, PhysicsWorld& world, std::uint64_t order) {
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *record;
  r.world = &world;
  r.component = &collider;
  r.node = &collider.node();
  r.handle = &collider;
  r.order = order;
  r.layer = collider.node().layer();
  r.trigger = collider.isTrigger();
  // Read before the push, so it equals the slot the record takes: 3 when three colliders are
  // already in.
  r.index = m_colliders.size();
  *collider.m_record = &r;
  m_colliders.push_back(std::move(record));
  Attach(r, BodyFor(r, true));
  detail::BuildColliderShape(r, WorldPoseOf(collider.node()).scale);
  Place(r);
  return r;
}

std::unique_ptr<ColliderRecord> ColliderRegistry::Remove(ColliderRecord& r) {
  Unplace(r);
  *r.component->m_record = nullptr;
  std::unique_ptr<ColliderRecord> dying;
  detail::EraseRecord(m_colliders, r, dying);
  return dying;
}

void ColliderRegistry::ChangeKind(ColliderRecord& r) {
  Unplace(r);
  r.trigger = r.component->isTrigger();
  Attach(r, BodyFor(r));
  Place(r);
}

void ColliderRegistry::AdoptBelow(BodyRecord& body) {
  for (Collider* c : body.node->GetComponentsInChildren<Collider>()) {
    ColliderRecord* r = *c->m_record;
    if (!r || r->world != body.world) continue;
    BodyRecord* owner = BodyFor(*r);
    // A mesh collider stops here: BodyFor gives null for it, and its body is null already.
    if (owner == r->body) continue;
    Unplace(*r);
    Attach(*r, owner);
    if (r->trigger && r->shape.shape) {
      r->inBody = BodyRegistry::RelativeToBody(body, *r);
      AddStandalone(*r);  // placed against the new body once it is built
    }
  }
}

std::vector<Handle<Collider>> ColliderRegistry::ReleaseFrom(BodyRecord& body) {
  std::vector<Handle<Collider>> released;
  for (ColliderRecord* c : std::vector<ColliderRecord*>(body.colliders)) {
    RemoveStandalone(*c);
    // An index of 0 or more means "part of a body" to Unplace, so it must not outlast the link.
    c->childIndex = -1;
    c->body = nullptr;
    released.push_back(c->handle);
  }
  body.colliders.clear();
  return released;
}

void ColliderRegistry::Reattach(const std::vector<Handle<Collider>>& released) {
  for (const Handle<Collider>& handle : released) {
    ColliderRecord* r = RecordOf(handle);
    if (!r) continue;
    // The search runs afresh, so the leaving body must be out of its reach by now, or the collider
    // would go straight back to it.
    Attach(*r, BodyFor(*r));
    Place(*r);
  }
}

void ColliderRegistry::TouchStatic(ColliderRecord& r) {
  // Bullet keeps statics asleep, so their pairs are looked at only while something near is active.
  if (!r.object) return;
  r.object->setActivationState(ACTIVE_TAG);
  m_resleep.push_back(r.handle);
  detail::WakeAround(m_broadphase, *r.object);
}

void ColliderRegistry::ResleepTouched() {
  // Handles are resolved again because a collider may have been destroyed, or have joined a body,
  // since it was touched.
  for (const Handle<Collider>& handle : m_resleep)
    if (ColliderRecord* r = RecordOf(handle); r && r->object && !r->body)
      r->object->setActivationState(ISLAND_SLEEPING);
  m_resleep.clear();
}

void ColliderRegistry::ApplyWorldSettings() {
  for (const auto& c : m_colliders) {
    if (!c->object) continue;
    detail::UpdateStandaloneTag(*c);
    // Makes a new broadphase proxy, so the object's pairs are found and filtered again.
    m_dynamics.refreshBroadphaseProxy(c->object.get());
    if (!c->body) TouchStatic(*c);
  }
}

ColliderRecord* ColliderRegistry::RecordOf(const Handle<Collider>& collider) {
  const Collider* c = collider.Get();
  return c ? *c->m_record : nullptr;
}

void ColliderRegistry::AddStandalone(ColliderRecord& r) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(r.shape.shape.get());
  object->setUserPointer(&r.tag);
  object->setFriction(detail::kSurfaceFriction);
  int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A trigger on a body gets 4 | 2 = 6 (no response, kinematic) because it moves with the body; a
  // solid static collider gets 1.
  flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  btTransform t;
  if (r.body) {
    // Applied right to left: shape offset, collider within the body, then the body node's pose.
    t = detail::BodyNodeTransform(*r.body) * r.inBody * r.shape.offset;
  } else {
    r.lastPose = WorldPoseOf(*r.node);
    t = ToBt(r.lastPose) * r.shape.offset;
  }
  object->setWorldTransform(t);
  object->setInterpolationWorldTransform(t);
  detail::UpdateStandaloneTag(r);
  r.childIndex = -1;
  m_dynamics.addCollisionObject(object.get());
  if (!r.body) object->setActivationState(ISLAND_SLEEPING);
  // Must come before the move below, which leaves `object` null.
  detail::WakeAround(m_broadphase, *object);
  r.object = std::move(object);
  m_standalone.push_back(&r);
}

void ColliderRegistry::RemoveStandalone(ColliderRecord& r) {
  if (!r.object) return;
  btVector3 min, max;
  // The bounds are taken while the object still exists; sleepers around them are woken after the
  // removal, or a box resting here would stay hanging in the air.
  r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), min, max);
  m_dynamics.removeCollisionObject(r.object.get());
  r.object.reset();
  std::erase(m_standalone, &r);
  detail::WakeAround(m_broadphase, min, max);
}

BodyRecord* ColliderRegistry::BodyFor(const ColliderRecord& r, bool warn) const {
  if (dynamic_cast<const MeshCollider*>(r.component)) {
    BodyRecord* body = BodyRegistry::FindBodyFor(r.component->node());
    if (body && warn)
      Log::Warning(
          "{} is under the Rigidbody of '{}': mesh colliders are static only, so it stays static and follows "
          "its node. Use primitive colliders for the body's shape.",
          NameOf(*r.component), body->component->node().name());
    return nullptr;
  }
  return BodyRegistry::FindBodyFor(r.component->node());
}

void ColliderRegistry::Place(ColliderRecord& r) {
  if (!r.shape.shape) return;
  // Contact response is switched off per object, not per child shape, so a trigger cannot join its
  // body's solid compound.
  if (r.body && !r.trigger) {
    m_bodies.Rebuild(*r.body);
    return;
  }
  if (r.body) r.inBody = BodyRegistry::RelativeToBody(*r.body, r);
  AddStandalone(r);
}

// Takes the collider out of Bullet and off its body; Attach and Place put it back.
void ColliderRegistry::Unplace(ColliderRecord& r) {
  RemoveStandalone(r);
  BodyRecord* body = r.body;
  // Saved before Detach clears the link: the rebuild must run on a list without this collider, and
  // a trigger's departure needs none.
  const bool wasPart = r.childIndex >= 0;
  Detach(r);
  r.childIndex = -1;
  if (body && wasPart) m_bodies.Rebuild(*body);
}

// Does not look for an earlier link: a record still attached would stay in its old body's list
// too.
void ColliderRegistry::Attach(ColliderRecord& r, BodyRecord* body) {
  r.body = body;
  if (body) body->colliders.push_back(&r);
}

void ColliderRegistry::Detach(ColliderRecord& r) {
  if (r.body) std::erase(r.body->colliders, &r);
  r.body = nullptr;
}

}  // namespace engine
