#pragma once
// Weapon: the player's two-handed hammer (the player controller's `hammer`). It holds the damage and
// size that the Forge's upgrades raise, eases into the held pose the player controller chooses
// (idle, running, spinning) and falls to the ground when the level is lost.
//
// Its node carries the hammer's mesh, a trigger collider and a rigid body, kinematic while held, and
// hangs in the character's hand (an ArtModel "Hammer" with attachToBone "WeaponSocket" on the same
// node puts it under the bone).
//
// Upgrades: damages = baseDamage + DamageLevel; size = baseSize + 0.05 × SizeLevel, and the local
// scale is originalScale (the scale it was created with) × size. A negative stored level (an edited
// save) counts as 0, so the hammer never shrinks below its base size, vanishes or turns inside out.
//
// Poses: the local rotation turns towards the chosen pose (Euler degrees, local to the hand) at
// most 1000 degrees per second in the spinning pose and 100 in the other two. The trail emits only
// in the spinning pose, and starts anew (cleared) each time it is entered.
//
// Strikes: every enemy whose own collider (layer 8) enters the hammer's trigger is hit for
// `damages`. The first counted hit opens a window of timeToResetAmountEnemiesTouched seconds (not
// extended by later hits); amountEnemiesToScreenShake hits counted in it shake the camera
// (CMShake, intensity 3 for 0.1 s), and no hit is counted towards a shake for
// timeBeforeNextScreenShake seconds after one.
//
// Drop: the hammer leaves the hand keeping its place in the world, its body turns dynamic with
// gravity and its collider solid, so it falls and lands; from then on it is a loose physics object
// (no pose easing, no hits) for the rest of the scene.
//
// Lifetime: the two level subscriptions are taken when created and released when destroyed, so a
// purchase after a scene reload never reaches a destroyed weapon; a copy (Instantiate) starts
// without them and takes its own. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Subscription.h"
#include "engine/core/Vector.h"

namespace engine {
class Collider;
class TrailRenderer;
}  // namespace engine

class Weapon : public engine::Component {
  SPINFORGE_COMPONENT(Weapon)

 public:
  static constexpr float kSizePerLevel = 0.05f;
  static constexpr float kSpinningPoseSpeed = 1000;  // degrees per second
  static constexpr float kHeldPoseSpeed = 100;       // degrees per second, idle and running

  // Authored.
  int baseDamage = 1;  // damage per hit at level 0
  float baseSize = 1;  // size factor at level 0
  // Run time.
  int damages = 1;
  float size = 1;
  engine::Vec3 originalScale = engine::Vec3::One();  // the local scale when created
  // Authored: the three poses, Euler degrees local to the hand.
  engine::Vec3 idleEulerRotation{0, 0, 40};
  engine::Vec3 runningEulerRotation{30, -20, 90};
  engine::Vec3 rotatingEulerRotation{-30, 90, 0};
  engine::Handle<engine::TrailRenderer> trailRenderer;  // the swing trail; may be empty
  // Run time.
  engine::Quat currentAimedEulerRotation;  // the local rotation it eases towards
  bool gameIsOver = false;                 // dropped: no more hits
  bool isRotating = false;                 // in the spinning pose

  // Strikes: the window counting struck enemies and the cool-down between camera shakes (seconds).
  int recentAmountEnemiesTouched = 0;
  int amountEnemiesToScreenShake = 5;
  float timeToResetAmountEnemiesTouched = 0.1f;
  float currentTimeToResetAmountEnemiesTouched = 0;
  bool canScreenShake = true;
  float timeBeforeNextScreenShake = 1;
  float currentTimeBeforeNextScreenShake = 0;

  static constexpr int kEnemyLayer = 8;
  static constexpr float kShakeIntensity = 3;
  static constexpr float kShakeSeconds = 0.1f;

  void OnCreate() override;
  void OnDestroyed() override;
  void Update() override;
  void OnTriggerBegin(engine::Collider& other) override;

  void UpdateDamages(int damageLevel);
  void UpdateSize(int sizeLevel);
  void SetToIdlePosition();
  void SetToRunningPosition();
  void SetToRotatingPosition();
  void Drop();

 private:
  void Aim(engine::Vec3 eulerDegrees, bool rotating);

  engine::NotCopied<engine::Subscription> m_damageLevel;
  engine::NotCopied<engine::Subscription> m_sizeLevel;
};
