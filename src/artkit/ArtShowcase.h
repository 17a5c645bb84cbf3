#pragma once
// ArtShowcase: keeps a character model looking alive before the gameplay that will drive it
// exists (the player's controller, the enemies' navigation). Each frame it sets the animator
// parameters the kit's controllers read (CharacterClips.h) and, when asked, turns the node or
// walks it towards a target along the ground, so a scene of props reads like the game.
//
//   {"type": "ArtModel", "model": "Runner", "difficulty": 1},
//   {"type": "ArtShowcase", "velocity": 3, "marchTarget": {"ref": "forge"}, "marchSpeed": 3}
//
// Marching: the node faces the target (on the ground plane) and moves towards it at marchSpeed
// until it is stopDistance away, then starts over from where it first stood, so a long windowed
// run keeps its crowd. A missing or destroyed target only stops the march.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Vector.h"

namespace artkit {

class ArtShowcase final : public engine::Component {
  SPINFORGE_COMPONENT_FULL(ArtShowcase, "Engine.ArtKit.ArtShowcase")

 public:
  // Authored.
  // clang-format off
  float velocity = 0;      // the controllers' "Velocity": player 0..1 deflection, enemies m/s (3 runs)
  bool spinning = false;   // the player controller's "Spinning" (the hammer held out)
  float turnSpeed = 0;     // degrees per second about +Y (the spinning player); 0 stands still
  engine::Handle<engine::Node> marchTarget;  // empty: stays in place
  float marchSpeed = 3;    // metres per second, >= 0
  float stopDistance = 6;  // metres from the target where a march starts over, >= 0
  // clang-format on

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 m_home;
};

}  // namespace artkit
