#pragma once
// Internal to engine/physics, and the header through which this folder includes Bullet (heavy, and
// noisy under our warnings): conversions between our maths and Bullet's, the records that tie the
// physics components to their Bullet objects, and the few helpers on records that every part of the
// world uses (tags, waking, the node frame of a body). Include it, and the internal headers built on
// it (PhysicsWorldImpl.h, the world's parts and the Bullet subclasses), from .cpp files of this
// folder only.
//
// Ownership: the world's parts own the records (JointSet the joints', BodyRegistry the bodies',
// ColliderRegistry the colliders'); a component points at its record while it is registered
// (OnEnabled .. OnDisabled) and the record points back. Bullet objects carry a pointer to an
// ObjectTag (collision objects) or to the ColliderRecord (shapes) as their user pointer.
// Threading: main thread only.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/SettingChecks.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterJoint;
class PhysicsWorld;
class Node;

namespace detail {

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline btTransform ToBt(const NodePose& pose) {
  return ToBt(pose.position, pose.rotation);
}

struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// Friction of every solid surface. Bullet multiplies the two sides' values, and its default (0.5 on
// each, 0.25 together) is wet ice: a limb blown off an enemy slid on for 7 s and 80 m after it
// landed. The square root of 0.6 on each gives 0.6 between any two surfaces, cloth on concrete.
inline constexpr float kSurfaceFriction = 0.7746f;

// The user pointer of every collision object we add.
struct ObjectTag {
  BodyRecord* body = nullptr;          // the body this object is, or follows (an attached trigger)
  ColliderRecord* collider = nullptr;  // the collider of a standalone object (static or trigger)
  std::uint32_t layerBits = 0;         // layers of the colliders in the object
  std::uint32_t collideMask = 0;       // layers any of them collides with
  bool trigger = false;
  bool dynamic = false;       // a non-kinematic body, or a trigger following one
  bool activeBefore = false;  // Bullet processed this object's pairs in the current step
};

inline ObjectTag* TagOf(const btCollisionObject* object) {
  return object ? static_cast<ObjectTag*>(object->getUserPointer()) : nullptr;
}

// A collider's Bullet shape and what it needs to stay valid.
struct ShapeHolder {
  std::unique_ptr<btCollisionShape> shape;
  // Mesh colliders: the triangle data Bullet reads in place, the unscaled tree, and the scaled view.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btBvhTriangleMeshShape> unscaledMesh;
  btTransform offset = btTransform::getIdentity();  // shape frame in the collider node's frame
  float volume = 0.0f;                              // cubic metres, for the body's mass spread
};

struct ColliderRecord {
  PhysicsWorld* world = nullptr;
  Collider* component = nullptr;
  Node* node = nullptr;  // the component's, cached: the per-step loops read it for every collider
  Handle<Collider> handle;
  std::uint64_t order = 0;  // registration order: stable tie-break for queries and contacts
  BodyRecord* body = nullptr;
  ShapeHolder shape;
  Vec3 builtScale = Vec3::One();
  // Standalone presence (static colliders and triggers); empty for a solid part of a body.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  int childIndex = -1;                              // in the body's compound shape
  btTransform inBody = btTransform::getIdentity();  // collider node frame in the body node frame
  NodePose lastPose;                                // static: the pose last given to Bullet
  int layer = 0;
  bool trigger = false;
  bool shapeDirty = false;
  std::size_t index = 0;  // in the ColliderRegistry's list
};

struct BodyRecord {
  PhysicsWorld* world = nullptr;
  Rigidbody* component = nullptr;
  Node* node = nullptr;  // the component's, cached
  Handle<Rigidbody> handle;
  std::uint64_t order = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  std::vector<ColliderRecord*> colliders;              // attached: solid parts and triggers
  std::vector<JointRecord*> joints;                    // joints on this body or connected to it
  btTransform comOffset = btTransform::getIdentity();  // centre-of-mass frame in the node frame
  btVector3 velocityBefore{0, 0, 0};  // at the start of the current step, for contacts it begins
  float maxDepenetration = 1e32f;
  float maxAngularSpeed = 7.0f;  // rad/s, the component's maxAngularVelocity
  float calmSpeed = 0.0f;        // m/s and rad/s, smoothed over a fraction of a second, for sleeping
  float calmTurn = 0.0f;
  bool kinematic = false;
  bool inWorld = false;
  bool hasDescendantColliders = false;  // colliders on nodes below the body's own
  int depth = 0;
  BodyRecord* parentBody = nullptr;  // nearest body above, for writing poses parents first
  std::uint64_t movedStep = 0;       // last step its node was written or followed
  NodePose lastParentPose;           // a body with none above: its parent node's pose
  Vec3 lastLocalPosition;
  Quat lastLocalRotation;
  const void* lastParent = nullptr;
  std::size_t index = 0;  // in the BodyRegistry's list
};

struct JointRecord {
  PhysicsWorld* world = nullptr;
  CharacterJoint* component = nullptr;
  Handle<CharacterJoint> handle;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;  // null: fixed to the world
  std::unique_ptr<btConeTwistConstraint> constraint;
  // While the limb rests held past a limit, the limits are widened by these factors (1: as set).
  float swingGive = 1.0f;
  float twistGive = 1.0f;
  std::size_t index = 0;  // in the JointSet's list
};

// The Bullet object whose pairs carry a collider's contacts.
inline btCollisionObject* ObjectOf(const ColliderRecord& r) {
  if (r.object) return r.object.get();
  return r.body ? r.body->body.get() : nullptr;
}
inline const ObjectTag* TagOf(const ColliderRecord& r) {
  if (r.object) return &r.tag;
  return r.body ? &r.body->tag : nullptr;
}

// The pair rules of Collider.h, between two colliders: layers that collide, a body on at least one
// side, a non-kinematic body for two solid colliders, and never two parts of one body.
inline bool CollidersMayTouch(const ColliderRecord& a, const ColliderRecord& b) {
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  if ((a.world->settings().maskRow(a.layer) & (1u << (b.layer & 31))) == 0) return false;
  if (!a.trigger && !b.trigger) {
    bool aDynamic = a.body && !a.body->kinematic;
    bool bDynamic = b.body && !b.body->kinematic;
    if (!aDynamic && !bDynamic) return false;
  }
  return true;
}

// The same rules between two collision objects, as far as their tags tell (a body's compound holds
// colliders of possibly several layers; the child shapes are checked again one by one).
inline bool ObjectsMayTouch(const ObjectTag& a, const ObjectTag& b) {
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  if ((a.layerBits & b.collideMask) == 0) return false;
  if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
  return true;
}

// ---- helpers shared by the world's parts ------------------------------------------------------

// The layers that any of `bits` collides with.
inline std::uint32_t MaskOfBits(const PhysicsSettings& settings, std::uint32_t bits) {
  std::uint32_t mask = 0;
  for (int l = 0; l < PhysicsSettings::kLayerCount; ++l)
    if (bits & (1u << l)) mask |= settings.maskRow(l);
  return mask;
}

// The tag of a collider's object of its own (static or trigger), from its layer, kind and body.
inline void UpdateStandaloneTag(ColliderRecord& r) {
  r.tag.body = r.body;
  r.tag.collider = &r;
  r.tag.layerBits = 1u << (r.layer & 31);
  r.tag.collideMask = r.world->settings().maskRow(r.layer);
  r.tag.trigger = r.trigger;
  r.tag.dynamic = r.body && !r.body->kinematic;
}

// The body's tag from its solid parts, and the tags of the triggers riding on it. Leaves
// tag.collider alone: BodyRegistry::Rebuild sets it for a body that is one collider's shape.
inline void UpdateBodyTag(BodyRecord& b) {
  b.tag.body = &b;
  b.tag.layerBits = 0;
  for (const ColliderRecord* c : b.colliders)
    if (c->childIndex >= 0) b.tag.layerBits |= 1u << (c->layer & 31);
  b.tag.collideMask = MaskOfBits(b.world->settings(), b.tag.layerBits);
  b.tag.trigger = false;
  b.tag.dynamic = !b.kinematic;
  for (ColliderRecord* c : b.colliders)
    if (c->object) UpdateStandaloneTag(*c);
}

// The pose of the body's node as the simulation has it (the body itself sits at its centre of mass).
inline btTransform BodyNodeTransform(const BodyRecord& b) {
  return b.body->getWorldTransform() * b.comOffset.inverse();
}

// Wakes every body whose bounds meet the box: something appeared, vanished or moved there, and
// Bullet looks again only at pairs with an active member.
inline void WakeAround(btBroadphaseInterface& broadphase, const btVector3& min, const btVector3& max) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject)))
        if (!body->isStaticObject()) body->activate(true);
      return true;
    }
  } waker;
  broadphase.aabbTest(min, max, waker);
}

inline void WakeAround(btBroadphaseInterface& broadphase, const btCollisionObject& object) {
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  WakeAround(broadphase, min, max);
}

// Takes a record out of its owner's list (records know their index; the last one fills the gap),
// handing it to `out` so that the caller decides when it dies.
template <class Record>
void EraseRecord(std::vector<std::unique_ptr<Record>>& list, Record& r, std::unique_ptr<Record>& out) {
  const std::size_t i = r.index;
  out = std::move(list[i]);
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace detail
}  // namespace engine
