#pragma once
// CharacterClips: the art kit's keyframed animations for the shared character skeleton (see
// Character.h) and the two controllers that wire them to the parameters the game sets.
//
// Clips (bone rotations relative to the rest pose; lengths in seconds):
//   Idle 2.0 loop, Run 0.6 loop, Spin 1.0 loop (both arms reaching forward, holding the hammer
//   out), Strike 0.9, Stagger 0.6, Dying 1.2 (falls onto its back; moves the hips down), Victory
//   1.0 loop (arms up, cheering).
//
// Player controller (parameters: float "Velocity" 0..1 joystick deflection, bool "Spinning"):
//   Idle <-> Run on Velocity > 0.1 / < 0.1; "HoldTwoHands" (the Spin clip) while Spinning, back to
//   Idle when it clears; "Dying" is entered only by Animator::Play.
// Enemy controller (float "Velocity": 3 walking, 0 standing; bool "IsHitting"; trigger
// "HitForge"): Idle <-> Run on Velocity > 0.5 / < 0.5; "Strike" on HitForge from Idle or Run,
// back to Idle at its end; "Hit" (the Stagger clip) and "EnemyVictory" are entered by Animator::Play.
//
// Every call returns the same controller (built once per process and never changed after: a
// process-wide cache of immutable assets, shared by every world); the Animator keeps a shared copy.
// Threading: main thread only.

#include <string_view>

#include "artkit/Character.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace artkit {

class CharacterClips {
 public:
  static constexpr std::string_view kIdle = "Idle";
  static constexpr std::string_view kRun = "Run";
  static constexpr std::string_view kHoldTwoHands = "HoldTwoHands";
  static constexpr std::string_view kStrike = "Strike";
  static constexpr std::string_view kHit = "Hit";
  static constexpr std::string_view kDying = "Dying";
  static constexpr std::string_view kEnemyVictory = "EnemyVictory";

  static engine::AnimationClip Idle();
  static engine::AnimationClip Run();
  static engine::AnimationClip Spin();
  static engine::AnimationClip Strike();
  static engine::AnimationClip Stagger();
  // Moves the hips, so it depends on the kind's height.
  static engine::AnimationClip Dying(CharacterKind kind);
  static engine::AnimationClip Victory();

  static const engine::AnimatorController& PlayerController();
  static const engine::AnimatorController& EnemyController(CharacterKind kind);
};

}  // namespace artkit
