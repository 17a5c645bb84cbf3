#pragma once
// VectorExtensions: random vectors from the engine's shared generator (engine::Random), so a
// seeded run draws the same vectors.

#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::Utilities {

class VectorExtensions {
 public:
  VectorExtensions() = delete;

  // x, y and z drawn in that order, each uniformly from [min, max] of its axis (both ends
  // included; an axis with min equal to max gives exactly that value). Three draws per call.
  static engine::Vec3 RandomRange(engine::Vec3 min, engine::Vec3 max);
};

}  // namespace ZelvoGames::Internal::Utilities
