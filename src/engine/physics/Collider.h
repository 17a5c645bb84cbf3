#pragma once
// Collider: the shape a node has for contacts and queries. The concrete kinds are BoxCollider,
// SphereCollider, CapsuleCollider and MeshCollider.
//
// Body: a collider belongs to the nearest enabled Rigidbody on its own node or above it, found when
// either of them is enabled (re-parenting a collider under another body takes effect when one of
// them is enabled again). Without a body it is static: it can be moved, but nothing pushes it.
// Sizes are in the node's local space, so the node's world scale scales the shape.
//
// Contacts. A solid collider pushes and is pushed; a trigger (isTrigger) only reports. A pair of
// colliders is considered when their nodes' layers collide (Physics layer matrix) and at least one
// of them has a body; two solid colliders also need one of the bodies to be non-kinematic. Every
// enabled component on the collider's node is told, in the physics step right after the world
// moved:
//   OnTriggerBegin(other) / OnTriggerEnd(other)   a trigger pair starts / stops overlapping; once
//                                                 each, from the shapes themselves, not their boxes
//   OnCollisionBegin(collision)                   two solid colliders start touching
//   OnCollisionEnd(collision)                     they stop touching; once per begin, to the sides
//                                                 that heard the begin
// A pair also ends when either collider is disabled, destroyed, its node deactivated or moved to a
// layer that does not collide with the other, or when isTrigger changes. A collider that goes away
// tells the other side at once (inside its OnDisabled); one switched off with SetEnabled(false)
// also tells its own node. A node that is deactivated or destroyed is not told anything more.
//
// Shape settings are data (content files, the console): a size or position that is not finite is
// logged, once per collider, setting and value, and the setting keeps its value.
//
// Threading: main thread only. Lifetime: a component like any other; copies (Instantiate) start
// outside the physics world and join it when enabled.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderRecord;
}

// What the physics world builds a collider's shape from. Lengths in metres, in the node's space.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center;                                  // box, sphere, capsule
  Vec3 size = Vec3::One();                      // box: full edge lengths
  float radius = 0.5f;                          // sphere, capsule
  float height = 2.0f;                          // capsule: end to end, caps included
  int direction = 1;                            // capsule: axis 0 = X, 1 = Y, 2 = Z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* triangles = nullptr;  // mesh: three vertex indices per triangle
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);

  // The body this collider belongs to while it is in the physics world; null for a static one.
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;

  void OnEnabled() final;
  void OnDisabled() final;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
  // Derived setters call this so the world rebuilds the shape before its next use.
  void ShapeChanged();
  // The derived setters' common path: checks the value (see above), stores it and calls
  // ShapeChanged when it changed. A length below 0 is taken as 0.
  void SetShapeLength(float& field, float metres, std::string_view setting);
  void SetShapeVector(Vec3& field, Vec3 value, std::string_view setting);

 private:
  friend class PhysicsWorld;
  friend class ColliderRegistry;  // keeps the record
  bool m_isTrigger = false;
  NotCopied<detail::ColliderRecord*> m_record;
};

}  // namespace engine
