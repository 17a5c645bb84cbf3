#pragma once
// RaycastHit: one collider found by a ray or sphere cast (see Physics.h). The pointers are valid
// until the next structural change of the scene (destruction, disabling): read them right away.
//
// Units: metres, world space.

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider
  Vec3 point;                      // where the ray or the swept sphere touched the surface
  Vec3 normal;                     // unit surface normal at point, facing the caster
  float distance = 0.0f;           // along the cast from its origin; 0 for a sphere that starts inside
};

}  // namespace engine
