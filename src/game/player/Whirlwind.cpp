/*
 * Moves the whirl to the player's position every frame and sets its particles' speed and start
 * size from the stored upgrade levels. Start resolves the particle handles, finds the player and
 * then subscribes to the two levels, whose callbacks write to those handles.
 */
#include "game/player/Whirlwind.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/flow/Extensions.h"
#include "game/player/PlayerController.h"

namespace {

// The first match in list order wins; without one the result is null, which leaves the caller's
// handle empty.
engine::ParticleSystem* SystemOnNodeNamed(const std::vector<engine::ParticleSystem*>& systems,
                                          std::string_view name) {
  for (engine::ParticleSystem* s : systems)
    if (s->node().name() == name) return s;
  return nullptr;
}

}  // namespace

void Whirlwind::Start() {
  // Must come before the subscriptions: a level that arrived while the handles were empty would
  // change no particles.
  FindArtParticles();
  if (PlayerController* player = PlayerController::Instance())
    playerTransform = &player->node();
  else
    engine::Log::WarningOnce(
        "Whirlwind on '{}': no PlayerController in the scene to follow; it stays where it is", node().name());
  *m_sizeLevel =
      Extensions::Subscribe<int>(Datakeys::SizeLevel, [this](const int& level) { UpdateSize(level); });
  *m_spinSpeedLevel = Extensions::Subscribe<int>(Datakeys::SpinSpeedLevel,
                                                 [this](const int& level) { UpdateSpinSpeed(level); });
}

void Whirlwind::Update() {
  if (engine::Node* player = playerTransform.Get()) transform().SetPosition(player->transform().position());
}

void Whirlwind::OnDestroyed() {
  m_sizeLevel->Reset();
  m_spinSpeedLevel->Reset();
}

engine::ParticleSystem* Whirlwind::MainParticle() {
  // Looked up here as well, so a caller may ask before Start has run.
  FindArtParticles();
  return whirlwindParticle.Get();
}

void Whirlwind::FindArtParticles() {
  // Only the empty fields are filled, so authored choices stay. While one remains unfound, each
  // call searches again.
  if (!allParticles.empty() && whirlwindParticle && whiteFieldParticle) return;
  const auto below = node().GetComponentsInChildren<engine::ParticleSystem>(true);
  if (allParticles.empty())
    for (engine::ParticleSystem* s : below) allParticles.emplace_back(s);
  if (!whirlwindParticle) whirlwindParticle = SystemOnNodeNamed(below, kWhirlwindNodeName);
  if (!whiteFieldParticle) whiteFieldParticle = SystemOnNodeNamed(below, kWhiteFieldNodeName);
}

void Whirlwind::UpdateSpinSpeed(int spinSpeedLevel) {
  const float level = static_cast<float>(std::max(spinSpeedLevel, 0));
  // Level 3 gives 1.5 + 0.1 × 2 = 1.7.
  for (const auto& handle : allParticles)
    if (engine::ParticleSystem* s = handle.Get()) s->simulationSpeed = 1.5f + 0.1f * (level - 1);
}

void Whirlwind::UpdateSize(int sizeLevel) {
  const float level = static_cast<float>(std::max(sizeLevel, 0));
  // Level 5 gives 6.8 here and 3.4 for the white field.
  if (engine::ParticleSystem* s = whirlwindParticle.Get()) s->startSize = 6 + 0.2f * (level - 1);
  if (engine::ParticleSystem* s = whiteFieldParticle.Get()) s->startSize = 3 + 0.1f * (level - 1);
}
