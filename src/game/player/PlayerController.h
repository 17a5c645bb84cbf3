#pragma once
// PlayerController: the player character. It moves over the ground with the on-screen joystick,
// turns to face its way, and spins on the spot (the hammer held out) while enemies are near: a
// check every 0.2 s for bodies of layer 8 within 10 m starts the spin, five empty checks in a row
// end it. It applies the spin-speed upgrade, shows the upgrade effect when the Forge sells one, and
// freezes on a win or dies on a loss.
//
// One per scene; Instance() is the player of the current engine's world (null when there is none
// or it was destroyed). Its handlers are wired in content: OnIdlePhaseStarting to the idle phase's
// start, OnWinning to "OnPlayerWin", OnLosing to "OnPlayerLose".
//
// Movement: a deflection j moves the character along (jx, 0, jy) by speed × |j|² metres per
// second, so half deflection walks at a quarter of the speed; it turns towards its way at most
// 1000 degrees per second (not while spinning, when the spin turns it). The joystick value comes
// from a touch area or an asset, so it is data: a part that is not a finite number is taken as no
// deflection and a deflection longer than 1 is cut to length 1 (logged once per player), so the
// character never moves by NaN nor faster than speed. While canMove is false (after a win) or after
// Kill nothing moves, and the animator's "Velocity" keeps its last value.
//
// Animator interface (the art kit's player controller): float "Velocity" (the deflection's length),
// bool "Spinning", states "HoldTwoHands" and "Dying" played on layer 0 from their start.
//
// Frame: reads the joystick in Update, after the touch area has written this frame's value (its
// order is lower), so a move of the thumb moves the character in the same frame. In PostUpdate the
// navigation agent on its node is told the character's position (with its updatePosition set it
// keeps the character on the mesh).
//
// Lifetime: the spin-speed subscription is taken in Start and released when destroyed, so a
// purchase after a scene reload never reaches a destroyed player. A copy (Instantiate) starts
// without it and takes its own.
// Threading: main thread only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Subscription.h"
#include "engine/core/Vector.h"
#include "input/JoystickData.h"

namespace engine {
class Animator;
class NavMeshAgent;
class ParticleSystem;
}  // namespace engine

class Weapon;

class PlayerController : public engine::Component {
  SPINFORGE_COMPONENT(PlayerController)

 public:
  static constexpr float kTurnSpeed = 1000;                  // degrees per second, when steering
  static constexpr float kEnemyCheckInterval = 0.2f;         // seconds between enemy checks
  static constexpr float kEnemyCheckRadius = 10;             // metres around the character
  static constexpr std::uint32_t kEnemyLayerMask = 1u << 8;  // live enemies only
  static constexpr int kEmptyChecksBeforeStopping = 5;       // about one second without an enemy
  static constexpr float kSpinSpeedPerLevel = 20;            // degrees per second per upgrade level

  static PlayerController* Instance();

  // Authored.
  engine::Handle<ZelvoGames::Internal::VirtualInput::JoystickData> joystickData;
  engine::Handle<engine::Animator> animator;
  float speed = 8;  // metres per second at full deflection, >= 0
  engine::Handle<Weapon> hammer;
  float baseSpinSpeed = 500;  // degrees per second at spin-speed level 0
  // Played while spinning. Left empty, the main system of the scene's Whirlwind (its art kit
  // particles cannot be named from content: they are made when the whirlwind's model is built).
  engine::Handle<engine::ParticleSystem> whirldwindParticle;

  // Run time.
  float spinSpeed = 500;  // degrees per second: baseSpinSpeed + 20 × SpinSpeedLevel
  engine::Handle<engine::NavMeshAgent> navMeshAgent;  // the one on this node, found when created
  bool canMove = true;
  bool isSpinning = false;
  int amountTriesBeforeStoppingSpins = 0;  // empty checks in a row while spinning
  bool isRunning = false;                  // joystick deflected (not tracked while spinning)
  bool isAlive = true;
  engine::SequenceHandle enemyCheckCoroutine;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void PostUpdate() override;
  void OnDestroyed() override;

  // Stops the character for good: no movement, no enemy checks, the agent disabled.
  void Kill();
  // spinSpeed = baseSpinSpeed + 20 × level. A negative level (an edited save) counts as 0, so the
  // spin never slows below its base rate nor turns the other way.
  void UpdateSpinSpeed(int spinSpeedLevel);
  // The pool's "Upgrade" effect at the character's feet (x, 0.05, z).
  void OnUpgradeBought();
  void OnIdlePhaseStarting();
  void OnWinning();
  void OnLosing();

 private:
  void MovementUpdate();
  // This frame's deflection, made safe: finite, length ≤ 1 (see above).
  engine::Vec2 ReadJoystick();
  void Spin();
  void StartSpinning();
  void StopSpinning();
  engine::Sequence EnemyCheck();

  engine::NotCopied<engine::Subscription> m_spinSpeedLevel;
  engine::NotCopied<bool> m_toldBadJoystick;
};
