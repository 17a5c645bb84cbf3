#pragma once
// ArtModel: places one of the art kit's models under its node, so content can say
//   {"type": "ArtModel", "model": "Forge"}
//   {"type": "ArtModel", "model": "Runner", "difficulty": 1, "ragdoll": true}
//
// On creation it builds a child node "Art" holding the renderers (and, for characters, the
// skeleton) and, for characters, gives its own node an Animator running the kit's controller (an
// Animator already on the node is reused). Meshes and materials are shared (Props, Character,
// MaterialLibrary). A node that already has its "Art" child (a copy made by Instantiate of a built
// model) is left as it is, so copies never build twice. Unknown model names log the valid names
// and build nothing.
//
// Models: Humanoid, Brute, Runner, Boss (characters), Forge, Hammer, Ground, Tree, Rock, Coin,
// Whirlwind, Confetti (particle systems), Blood (a particle system).
//
// The hammer: "Hammer" with attachToBone "WeaponSocket" (or any bone name) placed as a child of a
// character's node moves itself under that bone when created, keeping its authored local pose, so
// a Weapon component authored on the same node hangs in the character's hand.
//
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {
class SkinnedMeshRenderer;
class Rigidbody;
}  // namespace engine

namespace artkit {

class ArtModel final : public engine::Component {
  SPINFORGE_COMPONENT_FULL(ArtModel, "Engine.ArtKit.ArtModel")

 public:
  static constexpr std::string_view kArtNodeName = "Art";

  // Authored.
  std::string model;  // one of ModelNames()
  int variant = 0;    // seed of trees and rocks (same seed, same shape), >= 0
  // Enemy difficulty 0..3 (NORMAL..BOSS): a humanoid's clothing colour. -1 (default): the player's
  // clothing and controller for a Humanoid; monsters ignore it (they keep their hide).
  int difficulty = -1;
  bool ragdoll = false;  // characters: build the skeleton as a humanoid ragdoll (for enemies)
  // With ragdoll: the ragdoll starts as a living enemy keeps it, its colliders switched off and its
  // bodies kinematic without gravity, so a new enemy never enters the physics world only to be
  // taken out again in the same frame (an enemy switches its ragdoll on when it dies).
  bool ragdollSwitchedOff = false;
  bool withHammer = false;   // characters: hang the hammer mesh in the right hand's weapon socket
  std::string attachToBone;  // see above; empty: stay where authored
  // Trees and rocks: a static collider of their own shape on the art node, so bodies (a ragdoll
  // blown away, a thrown coin) stop against them instead of passing through.
  bool solid = true;

  static const std::vector<std::string_view>& ModelNames();
  static bool IsCharacter(std::string_view model);

  // Builds now if it has not yet (OnCreate calls it). False when the model name is unknown.
  bool Build();
  bool built() const;

  // Character parts, valid while the model exists. Null / empty for other models.
  engine::Node* Bone(std::string_view name) const;
  engine::SkinnedMeshRenderer* BodyRenderer() const;
  std::vector<engine::SkinnedMeshRenderer*> Renderers() const;
  std::vector<engine::Rigidbody*> RagdollBodies() const;

  void OnCreate() override;

 private:
  engine::Node* ArtNode() const;
  void BuildCharacter(engine::Node& art);
  void AttachToBone();
};

}  // namespace artkit
