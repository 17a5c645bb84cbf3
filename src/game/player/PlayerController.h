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
// Frame: reads the joystick in Update, after the touch area has written this frame's value (its
// order is lower), so a move of the thumb moves the character in the same frame.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Subscription.h"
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
  static PlayerController* Instance();

  // Authored.
  engine::Handle<ZelvoGames::Internal::VirtualInput::JoystickData> joystickData;
  engine::Handle<engine::Animator> animator;
  float speed = 8;  // metres per second at full deflection, >= 0
  engine::Handle<Weapon> hammer;
  float baseSpinSpeed = 500;  // degrees per second at spin-speed level 0
  engine::Handle<engine::ParticleSystem> whirldwindParticle;

  // Run time.
  float spinSpeed = 500;  // degrees per second: baseSpinSpeed + 20 × SpinSpeedLevel
  engine::Handle<engine::NavMeshAgent> navMeshAgent;
  bool canMove = true;
  bool isSpinning = false;
  int amountTriesBeforeStoppingSpins = 0;
  bool isRunning = false;
  bool isAlive = true;
  engine::SequenceHandle enemyCheckCoroutine;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void PostUpdate() override;
  void OnDestroyed() override;

  void Kill();
  void UpdateSpinSpeed(int spinSpeedLevel);
  void OnUpgradeBought();
  void OnIdlePhaseStarting();
  void OnWinning();
  void OnLosing();

 private:
  void MovementUpdate();
  void Spin();
  void StartSpinning();
  void StopSpinning();
  engine::Sequence EnemyCheck();

  engine::NotCopied<engine::Subscription> m_spinSpeedLevel;
};
