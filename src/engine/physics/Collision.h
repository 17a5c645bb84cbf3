#pragma once
// Collision: what a component hears in OnCollisionBegin when a solid collider of its node first
// touches another solid collider, and in OnCollisionEnd when the two stop touching (or the pair
// ends because one of them left, see Collider.h). The record and its pointers are valid during
// that call only: copy out what you need, keep Handles rather than pointers.
//
// Units: metres and metres per second, world space.

#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point;               // on the surface, halfway between the two colliders
  Vec3 normal;              // unit; points from the other collider towards this one
  float separation = 0.0f;  // negative while the two overlap
};

struct Collision {
  Collider* thisCollider = nullptr;  // the collider of the node being told
  Collider* collider = nullptr;      // the other collider
  // The other collider's body; null for a static collider, and at an end for one that has just
  // left the physics world (disabled, destroyed, lost its body).
  Rigidbody* rigidbody = nullptr;
  // Velocity of this collider's body minus the other's: at the moment of contact for a begin (before
  // the blow), as they are now for an end. A static collider or one outside the world counts as still.
  Vec3 relativeVelocity;
  // Begin: at least one. End: empty (the shapes no longer touch).
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
