#pragma once
// Collision: what a component hears in OnCollisionBegin when a solid collider of its node first
// touches another solid collider. The record and its pointers are valid during that call only:
// copy out what you need, keep Handles rather than pointers.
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
  Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
  // Velocity of this collider's body minus the other's at the moment of contact.
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // at least one
};

}  // namespace engine
