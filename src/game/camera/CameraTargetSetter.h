#pragma once
// CameraTargetSetter: points the virtual camera on its node at the player once the scene is set
// up. At the end of its first frame (the player exists and has run its own start by then):
//   setFollow   the camera follows the player (its body places it relative to the player);
//   setLookAt   the camera turns to face the player;
//   earlySet    the camera jumps at once to where its body puts it for the player (the player's
//               position plus the body's follow offset, turned into the body's binding frame:
//               with the world-space binding exactly player + followOffset), keeping this node's
//               rotation, instead of travelling there from its authored spot.
// With every flag off the camera keeps its authored targets.
//
// Without a VirtualCamera on the node, or without a player in the scene, the log says so once
// (naming the node) and nothing changes; earlySet without a body says so too and skips the jump.
//
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class CameraTargetSetter : public engine::Component {
  SPINFORGE_COMPONENT(CameraTargetSetter)

 public:
  // Authored.
  bool setFollow = false;
  bool setLookAt = false;
  bool earlySet = false;

  void Start() override;

 private:
  engine::Sequence SetTargetsAtEndOfFrame();
  void SetTargets();
};
