#pragma once
// MultiChannelNoise: procedural shake added to a virtual camera's output (never to its node), six
// channels: position along the camera's right, up and forward, and rotation about its pitch, yaw
// and roll axes. Each channel is smooth gradient noise (Perlin) or a sine, between -1 and 1, times
// its amplitude times amplitudeGain; time runs at frequencyGain times the camera's frame time.
// Amplitude gain 0 gives no shake at all.
//
// Each channel's phase comes from a seed drawn from the shared engine::Random when the component
// is created, so a seeded run shakes the same way every time.
//
// Units: positionAmplitude metres, rotationAmplitude degrees, frequencies in hertz.
// Threading: main thread only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine {

enum class NoiseType : int { Perlin = 0, Sine = 1 };

class MultiChannelNoise final : public Component {
  SPINFORGE_COMPONENT_FULL(MultiChannelNoise, "Engine.MultiChannelNoise")

 public:
  NoiseType type = NoiseType::Perlin;
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  Vec3 positionAmplitude{0, 0, 0};
  Vec3 positionFrequency{1, 1, 1};
  Vec3 rotationAmplitude{1, 1, 0};  // pitch, yaw, roll
  Vec3 rotationFrequency{1, 1, 1};

  // Moves the noise clock by seconds × frequencyGain (negative gains run it backwards).
  void Advance(float seconds);
  // Offsets at the current noise time: position in the camera's own axes (metres) and a rotation
  // to apply after the camera's own.
  Vec3 PositionOffset() const;
  Quat RotationOffset() const;

  std::uint32_t seed() const { return m_seed; }
  void SetSeed(std::uint32_t seed) { m_seed = seed; }
  double noiseTime() const { return m_time; }

  void OnCreate() override;

 private:
  float Channel(int channel, float frequency) const;

  std::uint32_t m_seed = 0;
  double m_time = 0;
};

}  // namespace engine
