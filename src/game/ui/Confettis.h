#pragma once
// Confettis: the win celebration. OnWinning (wired to "OnPlayerWin") moves this node to the
// player's place on the ground, (player x, 0, player z), and plays every particle system of
// confettis in list order.
//
// An empty list takes, when the component starts, every particle system under this node in tree
// order: the art kit's ArtModel "Confetti" builds its systems at run time, where content cannot
// name them. Without a player in the scene the confetti plays where it stands (said once in the
// log).
//
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

class Confettis : public engine::Component {
  SPINFORGE_COMPONENT(Confettis)

 public:
  // Authored.
  std::vector<engine::Handle<engine::ParticleSystem>> confettis;

  void Start() override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

  void OnWinning();
};
