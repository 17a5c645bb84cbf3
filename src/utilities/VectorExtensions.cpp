#include "utilities/VectorExtensions.h"

#include "engine/core/Random.h"

namespace ZelvoGames::Internal::Utilities {

engine::Vec3 VectorExtensions::RandomRange(engine::Vec3 min, engine::Vec3 max) {
  // Separate statements: the order of the draws is part of a seeded run.
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

}  // namespace ZelvoGames::Internal::Utilities
