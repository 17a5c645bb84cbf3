/*
 * Draws integers and floats from one process-wide generator, built with a fixed seed on first use
 * and restarted by InitState. Both ranges and Value take their bits from NextUInt, so one extra
 * draw of either kind shifts all later results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro128** seeded through splitmix64: small, fast, and good enough for gameplay.
struct Generator {
  std::uint32_t s[4];

  void Seed(std::uint64_t seed) {
    // Each pass fills two words. The two mixed values come from different inputs of a one-to-one
    // mix, so the state can't become all zero, where xoshiro would stay stuck.
    for (int i = 0; i < 4; i += 2) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[i] = static_cast<std::uint32_t>(z);
      s[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
  }

  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint32_t Next() {
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Generator& Shared() {
  static Generator g = [] {
    Generator fresh;
    fresh.Seed(0x5EEDu);
    return fresh;
  }();
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
  Shared().Seed(seed);
}

std::uint32_t Random::NextUInt() {
  return Shared().Next();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracts in 64 bits because the span can exceed int: -2000000000 to 2000000000 gives
  // 4000000000.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  std::uint32_t r;
  // With span 10, limit is 4294967290, so the six highest values are drawn again.
  do r = NextUInt();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::Value() {
  return static_cast<float>(NextUInt() / 4294967295.0);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace engine
