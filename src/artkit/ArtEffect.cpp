/*
 * Maps an authored effect name to a call that configures the node's particle system, then runs the
 * play-and-return cycle of pooled copies. OnEnabled starts the system and sets m_played; Update
 * polls the system, and once it has stopped clears the flag and deactivates the node, ready for
 * the next activation.
 */
#include "artkit/ArtEffect.h"

#include <fmt/format.h>

#include "artkit/Effects.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/rendering/ParticleSystem.h"

namespace artkit {

const std::vector<std::string_view>& ArtEffect::EffectNames() {
  // OnCreate prints this list in its warning but matches names through its own if chain, so a new
  // effect needs an entry in both.
  static const std::vector<std::string_view> names = {"Whirlwind",   "WhiteField",   "Confetti", "Blood",
                                                      "ForgeSparks", "UpgradeBurst", "HitFlash"};
  return names;
}

void ArtEffect::OnCreate() {
  auto* system = node().GetComponent<engine::ParticleSystem>();
  if (!system) system = &node().AddComponent<engine::ParticleSystem>();
  if (effect == "Whirlwind")
    Effects::Whirlwind(*system);
  else if (effect == "WhiteField")
    Effects::WhiteField(*system);
  else if (effect == "Confetti")
    Effects::Confetti(*system, colorIndex);
  else if (effect == "Blood")
    Effects::Blood(*system);
  else if (effect == "ForgeSparks")
    Effects::ForgeSparks(*system);
  else if (effect == "UpgradeBurst")
    Effects::UpgradeBurst(*system);
  else if (effect == "HitFlash")
    Effects::HitFlash(*system);
  else
    engine::Log::WarningOnce(
        "ArtEffect on '{}': unknown effect \"{}\"; use one of {}. The particle system keeps "
        "its authored settings.",
        node().name(), effect, fmt::join(EffectNames(), ", "));
}

}  // namespace artkit

namespace artkit {

void ArtEffect::OnEnabled() {
  if (!pooledOneShot) return;
  if (auto* system = node().GetComponent<engine::ParticleSystem>()) {
    system->Play();
    m_played = true;
  }
}

void ArtEffect::Update() {
  if (!pooledOneShot || !m_played) return;
  auto* system = node().GetComponent<engine::ParticleSystem>();
  // A missing system counts as finished, so the node still goes back instead of staying active.
  if (system && !system->isStopped()) return;
  m_played = false;
  node().SetActive(false);
}

}  // namespace artkit
