#pragma once
// An axis-aligned box in world space: centre and half-size per axis, in metres. extents must not be
// negative.

#include "engine/core/Vector.h"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 extents;

  static constexpr Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr Vec3 size() const { return extents * 2.0f; }
};

}  // namespace engine
