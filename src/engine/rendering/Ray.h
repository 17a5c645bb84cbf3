#pragma once
// A half-line in world space: origin in metres, direction of unit length (callers that build one
// by hand should normalise it; Camera always does).

#include "engine/core/Vector.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  // The point distance metres along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
