/*
 * Follow turns one boolean, whether the leader exists and plays, into Play or Stop on this node's
 * system and a switch of its renderers.
 */
#include "artkit/PlayAlong.h"

#include "engine/core/Node.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"

namespace artkit {

void PlayAlong::OnCreate() {
  const engine::ParticleSystem* system = leader.Get();
  Follow(system && system->isPlaying());
}

void PlayAlong::PostUpdate() {
  const engine::ParticleSystem* system = leader.Get();
  Follow(system && system->isPlaying());
}

void PlayAlong::Follow(bool playing) {
  if (auto* own = node().GetComponent<engine::ParticleSystem>()) {
    if (playing && !own->isPlaying())
      own->Play();
    else if (!playing && own->isPlaying())
      own->Stop();
  }
  // m_shown starts true, so a leader that is stopped at creation hides the renderers at once.
  if (playing == m_shown) return;
  m_shown = playing;
  for (engine::Renderer* renderer : node().GetComponents<engine::Renderer>()) renderer->SetEnabled(playing);
}

}  // namespace artkit
