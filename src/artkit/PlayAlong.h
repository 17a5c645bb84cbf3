#pragma once
// PlayAlong: keeps the parts of an effect in step with its leading particle system. While the
// leader plays, this node's particle system plays too and its renderers show; once the leader
// stops emitting, this node's system stops and its renderers hide. The art kit's whirlwind uses it,
// so that the one system the game starts and stops (the whirl) also brings its ground field and
// its swirl mesh.
//
// Frame: checks in PostUpdate, after the game has started or stopped the leader in Update, so both
// change in the same frame. A leader that is gone counts as stopped. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace artkit {

class PlayAlong final : public engine::Component {
  SPINFORGE_COMPONENT_FULL(PlayAlong, "Engine.ArtKit.PlayAlong")

 public:
  engine::Handle<engine::ParticleSystem> leader;

  void OnCreate() override;
  void PostUpdate() override;

 private:
  void Follow(bool playing);
  bool m_shown = true;
};

}  // namespace artkit
