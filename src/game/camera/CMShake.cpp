/*
 * Sets a noise's amplitude gain when a shake is asked for and counts frame time down in Update
 * until the gain goes back to 0. The noise is looked up in Start, or by the first shake if that
 * comes sooner, and both paths share one handle.
 */
#include "game/camera/CMShake.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/vcam/MultiChannelNoise.h"
#include "engine/vcam/VirtualCamera.h"

engine::MultiChannelNoise* CMShake::noise() const {
  return m_noise.Get();
}

void CMShake::Start() {
  FindNoise();
}

engine::MultiChannelNoise* CMShake::FindNoise() {
  auto* camera = node().GetComponent<engine::VirtualCamera>();
  m_noise = camera ? camera->noise() : nullptr;
  if (!m_noise)
    engine::Log::WarningOnce(
        "CMShake on '{}': no VirtualCamera with a MultiChannelNoise on this node, so shakes move nothing; "
        "put the shaker on the gameplay camera's node and give it a noise",
        node().name());
  return m_noise.Get();
}

void CMShake::ShakeCamera(float intensity, float duration) {
  SPINFORGE_ASSERT(std::isfinite(intensity) && std::isfinite(duration),
                   "CMShake::ShakeCamera({}, {}): intensity and duration must be finite", intensity,
                   duration);
  // Refused before a field changes: a NaN time would never count as running, and an infinite one
  // would never run out.
  if (!std::isfinite(intensity) || !std::isfinite(duration)) return;
  startingIntensity = intensity;
  // A hit in the scene's first frame comes before Start.
  engine::MultiChannelNoise* n = m_noise ? m_noise.Get() : FindNoise();
  if (n) n->amplitudeGain = intensity;
  shakeTimer = currentShakeTimer = duration;
}

void CMShake::Update() {
  // An idle shaker leaves the gain alone, which is why a shake of duration 0 keeps its gain.
  if (!(currentShakeTimer > 0)) return;
  currentShakeTimer -= engine::Time::DeltaTime();
  if (currentShakeTimer > 0) return;
  currentShakeTimer = 0;
  if (engine::MultiChannelNoise* n = m_noise.Get()) n->amplitudeGain = 0;
}
