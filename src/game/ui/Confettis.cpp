/*
 * Gathers the particle systems under its node when none are authored, and on a win moves to the
 * player and plays them.
 */
#include "game/ui/Confettis.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/player/PlayerController.h"

void Confettis::Start() {
  // A list with even one authored entry is kept as it is; nothing is added.
  if (!confettis.empty()) return;
  for (engine::ParticleSystem* system : node().GetComponentsInChildren<engine::ParticleSystem>(true))
    confettis.emplace_back(system);
}

void Confettis::RemapReferences(const engine::ObjectRemap& remap) {
  // Each handle is passed by reference, so the remap can change the list's entries in place.
  for (auto& system : confettis) remap.Apply(system);
}

void Confettis::OnWinning() {
  if (PlayerController* player = PlayerController::Instance()) {
    const engine::Vec3 p = player->transform().position();
    transform().SetPosition({p.x, 0, p.z});
  } else {
    engine::Log::WarningOnce(
        "Confettis on '{}': no PlayerController in the scene; the confetti plays where it stands",
        node().name());
  }
  for (const auto& system : confettis)
    if (engine::ParticleSystem* s = system.Get()) s->Play();
}
