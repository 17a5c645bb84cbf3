#pragma once
// The one shared random generator of the process. Integer ranges exclude the upper bound, float
// ranges include it. The sequence depends only on the seed (our own generator and distributions,
// not the standard library's), so a seeded run repeats exactly on every platform.
//
// Threading: main thread only.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // min inclusive, max exclusive; returns min when max <= min.
  static int Range(int min, int max);
  // Both ends included; the ends may be given in either order.
  static float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  static float Value();
  // Raw 32 bits.
  static std::uint32_t NextUInt();
};

}  // namespace engine
