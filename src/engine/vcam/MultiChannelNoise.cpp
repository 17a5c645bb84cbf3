/*
 * Computes camera shake from a seed and a running clock. Advance moves the clock and the two
 * offset methods sample it through Channel, so asking twice without an Advance in between gives
 * the same offset. Position uses channels 0 to 2 and rotation 3 to 5, so no two axes share a
 * channel number.
 */
#include "engine/vcam/MultiChannelNoise.h"

#include <cmath>

#include "engine/core/Random.h"

namespace engine {
namespace {
constexpr double kTwoPi = 6.28318530717958647692;

// Mixes the bits with shifts and multiplications that wrap modulo 2^32, so that neighbouring
// inputs, such as consecutive lattice points, give unrelated values.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A gradient in [-1, 1] at integer lattice point i of a channel.
float Gradient(std::uint32_t seed, int channel, std::int64_t i) {
  std::uint32_t h =
      Hash(seed ^ Hash(static_cast<std::uint32_t>(channel) * 0x9e3779b9U ^
                       Hash(static_cast<std::uint32_t>(i) ^ static_cast<std::uint32_t>(i >> 32))));
  return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

// 1D Perlin noise scaled to [-1, 1].
float Perlin(std::uint32_t seed, int channel, double x) {
  // Unlike a cast, floor also rounds down for negative x, which keeps t between 0 and 1 when the
  // clock runs backwards.
  double fl = std::floor(x);
  auto i = static_cast<std::int64_t>(fl);
  float t = static_cast<float>(x - fl);
  float a = Gradient(seed, channel, i) * t;
  float b = Gradient(seed, channel, i + 1) * (t - 1.0f);
  float fade = t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
  // With gradients 1 and -1 at t = 0.5, a and b are both 0.5 and the result is 1, the peak; at a
  // lattice point it is 0.
  return 2.0f * (a + (b - a) * fade);
}
}  // namespace

void MultiChannelNoise::OnCreate() {
  m_seed = Random::NextUInt();
}

void MultiChannelNoise::Advance(float seconds) {
  // A NaN or infinity added once would stay in m_time for good, so such a step is dropped.
  if (std::isfinite(seconds) && std::isfinite(frequencyGain))
    m_time += static_cast<double>(seconds) * frequencyGain;
}

float MultiChannelNoise::Channel(int channel, float frequency) const {
  // Offsetting each channel by a seed-derived phase keeps the channels from moving in step.
  double phase =
      static_cast<double>(Hash(m_seed + static_cast<std::uint32_t>(channel) * 7919U) % 100000U) / 100.0;
  // The phase lies between 0 and 999.99, so a frequency of 0 holds the channel at a value that
  // need not be zero.
  double x = m_time * frequency + phase;
  if (type == NoiseType::Sine) return static_cast<float>(std::sin(kTwoPi * x));
  return Perlin(m_seed, channel, x);
}

Vec3 MultiChannelNoise::PositionOffset() const {
  if (amplitudeGain == 0.0f) return {};
  return Vec3{positionAmplitude.x * Channel(0, positionFrequency.x),
              positionAmplitude.y * Channel(1, positionFrequency.y),
              positionAmplitude.z * Channel(2, positionFrequency.z)} *
         amplitudeGain;
}

Quat MultiChannelNoise::RotationOffset() const {
  if (amplitudeGain == 0.0f) return Quat::Identity();
  Vec3 euler = Vec3{rotationAmplitude.x * Channel(3, rotationFrequency.x),
                    rotationAmplitude.y * Channel(4, rotationFrequency.y),
                    rotationAmplitude.z * Channel(5, rotationFrequency.z)} *
               amplitudeGain;
  return Quat::Euler(euler);
}

}  // namespace engine
