#pragma once
// Internal to engine/physics, and the header through which this folder includes Bullet (heavy, and
// noisy under our warnings): conversions between our maths and Bullet's, and the records that tie
// the physics components to their Bullet objects. Include it, and the internal headers built on it
// (PhysicsWorldImpl.h and the Bullet subclasses it holds), from .cpp files of this folder only.
//
// Ownership: the PhysicsWorld owns every record; a component points at its record while it is
// registered (OnEnabled .. OnDisabled) and the record points back. Bullet objects carry a pointer
// to an ObjectTag (collision objects) or to the ColliderRecord (shapes) as their user pointer.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/Physics.h"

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
  std::size_t index = 0;  // in the world's collider list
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
  std::size_t index = 0;
};

struct JointRecord {
  PhysicsWorld* world = nullptr;
  CharacterJoint* component = nullptr;
  Handle<CharacterJoint> handle;
  BodyRecord* own = nullptr;
  BodyRecord* connected = nullptr;  // null: fixed to the world
  std::unique_ptr<btConeTwistConstraint> constraint;
  std::size_t index = 0;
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
  if ((Physics::MaskRow(a.layer) & (1u << (b.layer & 31))) == 0) return false;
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

}  // namespace detail
}  // namespace engine
