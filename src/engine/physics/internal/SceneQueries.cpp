/*
 * Answers overlap, ray and sphere-cast queries by running Bullet's world tests with callbacks that
 * turn raw contacts into collider records. Filtering happens twice: on an object's tag before
 * Bullet tests its shape, then on the exact collider that was hit. Results are kept once per
 * collider and sorted before they are returned, so their order does not hang on Bullet's traversal
 * or on hashing. A sphere cast joins both kinds of test: an overlap at the start, then a sweep.
 */
#include "engine/physics/internal/SceneQueries.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletBridge.h"

namespace engine {
namespace {

using detail::ColliderRecord;
using detail::ObjectTag;

// The object test is the coarse one: a tag may carry the bits of several layers, so a body can
// pass because of one collider while the ray hits another. Accepts then settles it for the single
// collider.
struct Filter {
  std::uint32_t mask;
  bool ignoreTriggers;

  bool AcceptsObject(const btCollisionObject* object) const {
    const ObjectTag* tag = detail::TagOf(object);
    if (!tag || (tag->layerBits & mask) == 0) return false;
    return !(ignoreTriggers && tag->trigger);
  }
  bool Accepts(const ColliderRecord* r) const {
    // The & 31 keeps the shift within the 32 bits of the mask: layer 2 tests bit value 4, and
    // layer 33 would test the same bit as layer 1.
    if (!r || (mask & (1u << (r->layer & 31))) == 0) return false;
    return !(ignoreTriggers && r->trigger);
  }
};

// The collider behind a contact: the innermost shape we tagged (a body's child shape, or a
// standalone collider's own shape; Bullet wraps mesh triangles in untagged shapes of their own).
const ColliderRecord* RecordOf(const btCollisionObjectWrapper* wrapper) {
  for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
    if (auto* r = static_cast<const ColliderRecord*>(w->getCollisionShape()->getUserPointer())) return r;
  const ObjectTag* tag = detail::TagOf(wrapper->getCollisionObject());
  return tag ? tag->collider : nullptr;
}

// The collider behind a ray or sweep result: bodies report the child index in m_triangleIndex.
const ColliderRecord* RecordOf(const btCollisionObject* object,
                               const btCollisionWorld::LocalShapeInfo* info) {
  const ObjectTag* tag = detail::TagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body || !tag->body->compound) return nullptr;
  const btCompoundShape& compound = *tag->body->compound;
  // Without shape info the first child is taken. An index outside the compound gives null, which
  // Filter::Accepts refuses.
  int child = info ? info->m_triangleIndex : 0;
  if (child < 0 || child >= compound.getNumChildShapes()) return nullptr;
  return static_cast<const ColliderRecord*>(compound.getChildShape(child)->getUserPointer());
}

RaycastHit MakeHit(const ColliderRecord& r, Vec3 point, Vec3 normal, float distance) {
  RaycastHit hit;
  hit.collider = r.component;
  hit.rigidbody = r.body ? r.body->component : nullptr;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  return hit;
}

// A unit normal that faces the caster (mesh triangles report theirs whichever side was hit).
Vec3 FacingCaster(btVector3 normal, Vec3 direction) {
  // A near-zero normal cannot be normalized, so up stands in for it. With a ray going down (0, -1,
  // 0), a reported normal of (0, -1, 0) has a dot product of 1 and is turned to (0, 1, 0); a
  // perpendicular normal stays as it is.
  Vec3 n = detail::FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
  return Dot(n, direction) > 0 ? -n : n;
}

// Collects each accepted collider once, with the first touching contact reported for it, which
// need not be the deepest.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  Filter filter{};
  struct Found {
    const ColliderRecord* record;
    Vec3 point;
    Vec3 normal;  // towards the probe's centre
  };
  std::vector<Found> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet can also report points where the surfaces are still a little apart; a positive
    // distance is a gap, not an overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe as either side of the contact, so the side is found by comparing
    // objects. The point is then taken from the other collider's surface, and the normal is
    // negated when the probe is B.
    const bool otherIsB = w0->getCollisionObject() == probe;
    const ColliderRecord* r = RecordOf(otherIsB ? w1 : w0);
    if (!filter.Accepts(r)) return 0;
    for (const Found& f : found)
      if (f.record == r) return 0;
    // The normal on B points from B towards A.
    btVector3 normal = otherIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 point = otherIsB ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    found.push_back({r, detail::FromBt(point), detail::FromBt(normal)});
    return 0;
  }
};

std::vector<Overlaps::Found> Overlapping(btCollisionWorld& world, Vec3 center, float radius, Filter filter) {
  // The lower bound keeps the sphere valid for a zero or negative radius, so such a query acts as
  // a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
  Overlaps callback;
  callback.probe = &probe;
  callback.filter = filter;
  world.contactTest(&probe, callback);
  // Contacts arrive in whatever order Bullet visits objects; sorting by registration order makes
  // the result repeatable.
  std::sort(callback.found.begin(), callback.found.end(),
            [](const auto& a, const auto& b) { return a.record->order < b.record->order; });
  // A member of a local is not moved implicitly on return; without the move the vector would be
  // copied.
  return std::move(callback.found);
}

// Keeps the nearest result per collider.
struct Nearest {
  struct Entry {
    const ColliderRecord* record;
    float fraction;
    Vec3 point;
    btVector3 normal;
  };
  std::unordered_map<const ColliderRecord*, Entry> entries;

  void Offer(const ColliderRecord* r, float fraction, Vec3 point, const btVector3& normal) {
    auto [it, inserted] = entries.try_emplace(r, Entry{r, fraction, point, normal});
    // try_emplace leaves an existing entry alone, so a nearer hit has to replace it here. Hits at
    // 0.6, 0.4 and 0.5 on one collider end as 0.4; on equal fractions the first stays.
    if (!inserted && fraction < it->second.fraction) it->second = Entry{r, fraction, point, normal};
  }
};

// Bullet hands hit normals in the hit object's frame unless told otherwise.
btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
  // Only the rotation is applied, since a normal is a direction and must not pick up the object's
  // position.
  return inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
}

struct Sweep : btCollisionWorld::ConvexResultCallback {
  Filter filter{};
  Nearest nearest;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const ColliderRecord* record = RecordOf(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!filter.Accepts(record)) return m_closestHitFraction;
    // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it needs no
    // transform.
    nearest.Offer(record, r.m_hitFraction, detail::FromBt(r.m_hitPointLocal),
                  WorldNormal(*r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace));
    return m_closestHitFraction;  // unchanged: keep collecting every collider on the way
  }
};

struct Ray : btCollisionWorld::RayResultCallback {
  Filter filter{};
  bool closestOnly = false;
  // Kept because a ray result carries only a fraction; the hit point is interpolated between these
  // two.
  btVector3 from, to;
  Nearest nearest;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const ColliderRecord* record = RecordOf(r.m_collisionObject, r.m_localShapeInfo);
    // A refused collider leaves the fraction as it was, so it cannot hide an accepted one behind
    // it.
    if (!filter.Accepts(record)) return m_closestHitFraction;
    nearest.Offer(record, r.m_hitFraction, detail::FromBt(from.lerp(to, r.m_hitFraction)),
                  WorldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace));
    if (closestOnly) {
      // Lowering the fraction is what lets Bullet skip everything farther away; without
      // closestOnly it stays put and all colliders on the way are reported.
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

bool Normalize(Vec3& direction) {
  // Zero, infinite and NaN lengths are all refused, and the direction is changed only on success.
  float length = direction.Length();
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  direction = direction / length;
  return true;
}

std::vector<RaycastHit> Sorted(const Nearest& nearest, float length, Vec3 direction) {
  std::vector<const Nearest::Entry*> entries;
  for (const auto& [record, entry] : nearest.entries) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](const Nearest::Entry* a, const Nearest::Entry* b) {
    // The map has no useful order, so equal fractions fall back to registration order. The
    // fraction becomes a distance below: 0.25 of a length of 40 is 10.
    return a->fraction != b->fraction ? a->fraction < b->fraction : a->record->order < b->record->order;
  });
  std::vector<RaycastHit> hits;
  for (const Nearest::Entry* e : entries)
    hits.push_back(MakeHit(*e->record, e->point, FacingCaster(e->normal, direction), e->fraction * length));
  return hits;
}

// Every collider along the ray (nearest first), or with closestOnly at least the nearest one: Bullet
// then skips what lies beyond the nearest hit so far.
std::vector<RaycastHit> CastRay(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance,
                                std::uint32_t layerMask, QueryTriggers triggers, bool closestOnly) {
  // The cap turns an infinite maxDistance into a finite end point. A zero, negative or NaN
  // distance fails the next test and gives no hits.
  float length = std::min(maxDistance, Physics::kMaxQueryDistance);
  if (!(length > 0) || !Normalize(direction)) return {};
  Ray ray;
  ray.filter = {layerMask, triggers == QueryTriggers::Ignore};
  ray.closestOnly = closestOnly;
  ray.from = detail::ToBt(origin);
  ray.to = detail::ToBt(origin + direction * length);
  world.rayTest(ray.from, ray.to, ray);
  return Sorted(ray.nearest, length, direction);
}

}  // namespace

std::vector<Collider*> SceneQueries::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> out;
  for (const auto& f : Overlapping(m_world, center, radius, {layerMask, triggers == QueryTriggers::Ignore}))
    out.push_back(f.record->component);
  return out;
}

std::vector<RaycastHit> SceneQueries::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) const {
  const Filter filter{layerMask, triggers == QueryTriggers::Ignore};
  std::vector<RaycastHit> hits;
  std::vector<const ColliderRecord*> overlapping;
  // Colliders already touched at the start come first, at distance 0 and in registration order.
  // They are returned even when the distance or direction rules out a sweep.
  for (const auto& f : Overlapping(m_world, origin, radius, filter)) {
    overlapping.push_back(f.record);
    // The contact normal already points towards the sphere's centre, so it is not turned against
    // the cast direction as swept normals are.
    Vec3 normal = f.normal.SqrLength() > 1e-12f ? f.normal.Normalized() : Vec3::Up();
    hits.push_back(MakeHit(*f.record, f.point, normal, 0.0f));
  }
  float length = std::min(maxDistance, Physics::kMaxQueryDistance);
  if (!(length > 0) || !Normalize(direction)) return hits;

  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), detail::ToBt(origin + direction * length));
  Sweep sweep;
  sweep.filter = filter;
  m_world.convexSweepTest(&sphere, from, to, sweep, 0.0f);
  // The sweep can report the starting overlaps again; erasing them keeps each collider to one hit.
  for (const ColliderRecord* r : overlapping) sweep.nearest.entries.erase(r);
  std::vector<RaycastHit> swept = Sorted(sweep.nearest, length, direction);
  hits.insert(hits.end(), swept.begin(), swept.end());
  return hits;
}

std::optional<RaycastHit> SceneQueries::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) const {
  std::vector<RaycastHit> hits = CastRay(m_world, origin, direction, maxDistance, layerMask, triggers, true);
  // There may be several hits even here: one at 0.7 can be collected before one at 0.3 shortens
  // the ray. The list is sorted, so the front is the nearest.
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> SceneQueries::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) const {
  return CastRay(m_world, origin, direction, maxDistance, layerMask, triggers, false);
}

}  // namespace engine
