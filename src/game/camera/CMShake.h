#pragma once
// CMShake: the scene's camera shaker, on the gameplay virtual camera's node with its noise
// (MultiChannelNoise). ShakeCamera(intensity, duration) sets the noise's amplitude gain to
// intensity for duration seconds of game time, then back to 0: a constant-amplitude burst. A new
// call replaces a running shake. A duration of 0 (or less) sets the gain and never resets it.
//
//   CMShake::Instance().ShakeCamera(3, 0.1f);   // the weapon, on a hit
//
// Author the noise with amplitudeGain 0, so the camera is still until the first shake. Without a
// VirtualCamera with a noise on its node the shaker only counts its time, and the log says once
// what is missing (naming the node).
//
// Units: seconds; intensity is a gain (1 = the noise's authored amplitudes). Both must be finite
// (a programmer error otherwise). Threading: main thread only.

#include "engine/core/Object.h"
#include "utilities/Singleton.h"

namespace engine {
class MultiChannelNoise;
}

class CMShake : public ZelvoGames::Internal::Utilities::Singleton<CMShake> {
  SPINFORGE_COMPONENT(CMShake)

 public:
  // Run time.
  float startingIntensity = 0;
  float shakeTimer = 0;         // seconds asked for
  float currentShakeTimer = 0;  // seconds left

  void Start() override;
  void Update() override;

  void ShakeCamera(float intensity, float duration);

  // The noise this shaker drives; null before it found one.
  engine::MultiChannelNoise* noise() const;

 private:
  engine::MultiChannelNoise* FindNoise();

  engine::Handle<engine::MultiChannelNoise> m_noise;
};
