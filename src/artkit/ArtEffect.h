#pragma once
// ArtEffect: gives the particle system on its node one of the art kit's looks (Effects), so content
// can place an effect as its own node, which other components then reference by id:
//
//   { "id": "whirl", "name": "Whirlwind Particles",
//     "components": [ { "type": "ParticleSystem" }, { "type": "ArtEffect", "fields": { "effect": "Whirlwind"
//     } } ] }
//
// When created (before the particle system's own creation step) it adds a ParticleSystem if the
// node has none and overwrites its settings with the effect's. Effects: Whirlwind, WhiteField,
// Confetti (colorIndex picks one of its colours), Blood, ForgeSparks, UpgradeBurst, HitFlash. An
// unknown name logs the valid ones, once per node, and leaves the system as authored.
//
// Pooled effects (taken from a pool, activated, left to go back by deactivating): with
// pooledOneShot the system plays each time the node is activated again and the node deactivates
// itself once the system has stopped and its last particle is gone, so the copy is free again.
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace artkit {

class ArtEffect final : public engine::Component {
  SPINFORGE_COMPONENT_FULL(ArtEffect, "Engine.ArtKit.ArtEffect")

 public:
  // Before engine::ParticleSystem (order 0), whose creation step may start playing.
  int ExecutionOrder() const override { return -50; }

  // Authored.
  std::string effect;  // one of EffectNames()
  int colorIndex = 0;  // Confetti only: wraps round the kit's confetti colours
  bool pooledOneShot = false;

  void OnEnabled() override;
  void Update() override;

  static const std::vector<std::string_view>& EffectNames();

  void OnCreate() override;

 private:
  bool m_played = false;
};

}  // namespace artkit
