#pragma once
// Whirlwind: the whirl around the player while it spins. It follows the player each frame and
// scales its particles with the upgrades; the player controller starts and stops it.
//
//   simulation speed of allParticles  = 1.5 + 0.1 × (SpinSpeedLevel − 1)
//   start size of whirlwindParticle   = 6 + 0.2 × (SizeLevel − 1)
//   start size of whiteFieldParticle  = 3 + 0.1 × (SizeLevel − 1)
//
// so level 0 gives 1.4, 5.8 and 2.9, level 1 gives 1.5, 6 and 3. A negative stored level (an edited
// save) counts as 0, so the whirl never freezes, shrinks to nothing or plays backwards.
//
// The particle systems are authored; any left empty are the art kit's whirlwind systems below this
// node (an ArtModel "Whirlwind" makes them when built, after content references are resolved):
// every system below it, the one on the node "WhirlwindParticles" and the one on "WhiteField".
//
// Frame: follows in Update, reading the player's position (PlayerController::Instance() when it
// starts). Lifetime: its two level subscriptions are taken in Start and released when destroyed, so a
// purchase after a scene reload never reaches a destroyed whirlwind. Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class ParticleSystem;
}

class Whirlwind : public engine::Component {
  SPINFORGE_COMPONENT(Whirlwind)

 public:
  // The art kit's names of its whirlwind systems' nodes.
  static constexpr std::string_view kWhirlwindNodeName = "WhirlwindParticles";
  static constexpr std::string_view kWhiteFieldNodeName = "WhiteField";

  // Run time: the player's node, whose position it takes.
  engine::Handle<engine::Node> playerTransform;
  // Authored (see above for what empty means).
  std::vector<engine::Handle<engine::ParticleSystem>> allParticles;  // their speed follows the spin
  engine::Handle<engine::ParticleSystem> whirlwindParticle;          // the main whirl
  engine::Handle<engine::ParticleSystem> whiteFieldParticle;         // the white ground field

  void Start() override;
  void Update() override;
  void OnDestroyed() override;

  // The main whirl, looked up below this node if not authored; null when there is none.
  engine::ParticleSystem* MainParticle();

 private:
  void FindArtParticles();
  void UpdateSize(int sizeLevel);
  void UpdateSpinSpeed(int spinSpeedLevel);

  engine::NotCopied<engine::Subscription> m_sizeLevel;
  engine::NotCopied<engine::Subscription> m_spinSpeedLevel;
};
