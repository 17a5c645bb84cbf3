/*
 * Moves, turns and spins the character through two drivers that share isSpinning, isRunning and
 * the weapon's pose. Update reads the joystick and moves the character frame by frame, while the
 * EnemyCheck sequence wakes at intervals to start or stop the spin. The joystick value is bounded
 * before it is used. The win and loss handlers end a running spin before they lock movement.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/flow/Extensions.h"
#include "game/player/Weapon.h"
#include "game/player/Whirlwind.h"
#include "game/ui/Pool.h"
#include "utilities/SceneInstance.h"

using ZelvoGames::Internal::Utilities::SceneInstance;
using ZelvoGames::Internal::VirtualInput::JoystickInput;

namespace {

constexpr std::string_view kHoldTwoHands = "HoldTwoHands";
constexpr std::string_view kDying = "Dying";
// A deflection this far past 1 is rounding, not a fault worth a line in the log.
constexpr float kDeflectionRounding = 1e-4f;

// Hashed at the first call and then reused, since MovementUpdate needs the id on each frame it
// runs.
int VelocityId() {
  static const int id = engine::Animator::StringToHash("Velocity");
  return id;
}
int SpinningId() {
  static const int id = engine::Animator::StringToHash("Spinning");
  return id;
}

}  // namespace

PlayerController* PlayerController::Instance() {
  return SceneInstance<PlayerController>::FindCurrent();
}

void PlayerController::OnCreate() {
  if (engine::World* world = node().world()) SceneInstance<PlayerController>::Remember(*world, this);
  navMeshAgent = node().GetComponent<engine::NavMeshAgent>();
  enemyCheckCoroutine = StartSequence(EnemyCheck());
  if (Weapon* weapon = hammer.Get()) weapon->SetToIdlePosition();
}

void PlayerController::Start() {
  *m_spinSpeedLevel = Extensions::Subscribe<int>(Datakeys::SpinSpeedLevel,
                                                 [this](const int& level) { UpdateSpinSpeed(level); });
  // An authored particle system takes precedence. If no active Whirlwind is found the handle stays
  // empty, and the spin then runs without particles.
  if (!whirldwindParticle)
    if (engine::World* world = node().world())
      if (Whirlwind* whirlwind = world->FindFirstActive<Whirlwind>())
        whirldwindParticle = whirlwind->MainParticle();
}

void PlayerController::Update() {
  if (!canMove || !isAlive) return;
  MovementUpdate();
  if (isSpinning) Spin();
}

void PlayerController::PostUpdate() {
  engine::NavMeshAgent* agent = navMeshAgent.Get();
  if (agent && agent->enabledInTree()) agent->SetNextPosition(transform().position());
}

void PlayerController::OnDestroyed() {
  m_spinSpeedLevel->Reset();
}

void PlayerController::Kill() {
  if (isSpinning) StopSpinning();
  canMove = false;
  isAlive = false;
  if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetEnabled(false);
  enemyCheckCoroutine.Stop();
}

void PlayerController::UpdateSpinSpeed(int spinSpeedLevel) {
  // At the default base, level 3 gives 500 + 20 × 3 = 560 degrees per second.
  spinSpeed = baseSpinSpeed + kSpinSpeedPerLevel * static_cast<float>(std::max(spinSpeedLevel, 0));
}

void PlayerController::OnUpgradeBought() {
  Pool* pool = Pool::Instance();
  engine::Node* effect = pool ? pool->GetPooledObject("Upgrade") : nullptr;
  // Without a pool or a pooled object the purchase simply has no effect to show.
  if (!effect) return;
  const engine::Vec3 p = node().transform().position();
  // Placed before it is activated, so it does not appear at its earlier position first. The height
  // is fixed, whatever the player's own.
  effect->transform().SetPosition({p.x, 0.05f, p.z});
  effect->SetActive(true);
}

void PlayerController::OnIdlePhaseStarting() {
  canMove = true;
}

void PlayerController::OnWinning() {
  if (isSpinning) StopSpinning();
  canMove = false;
  // Update returns early from now on, so MovementUpdate can no longer bring this value down to 0.
  if (engine::Animator* a = animator.Get()) a->SetFloat(VelocityId(), 0);
}

void PlayerController::OnLosing() {
  // Kill goes first: ending a spin puts the weapon back in a carrying pose, which must not come
  // after the drop.
  Kill();
  if (Weapon* weapon = hammer.Get()) weapon->Drop();
  if (engine::Animator* a = animator.Get()) a->Play(kDying, 0, 0.0f);
}

void PlayerController::MovementUpdate() {
  const engine::Vec2 j = ReadJoystick();
  const engine::Vec3 way{j.x, 0, j.y};
  const float deflection = j.Length();
  engine::Transform& t = transform();
  // The length is squared, so the limit stands for a deflection of 0.00001; below it there is no
  // usable direction to face.
  if (way.SqrLength() >= 1e-10f) {
    const float dt = engine::Time::DeltaTime();
    // way is not normalised, so the deflection counts twice: at speed 8, half deflection gives 8 ×
    // 0.5 × 0.5 = 2 metres per second.
    t.SetPosition(t.position() + way * (speed * deflection * dt));
    if (!isSpinning)
      t.SetRotation(engine::RotateTowards(t.rotation(), engine::Quat::LookRotation(way), kTurnSpeed * dt));
    // The pose is set only when running begins, and not during a spin, which has its own pose.
    if (!isRunning && !isSpinning) {
      isRunning = true;
      if (Weapon* weapon = hammer.Get()) weapon->SetToRunningPosition();
    }
  } else if (isRunning && !isSpinning) {
    isRunning = false;
    if (Weapon* weapon = hammer.Get()) weapon->SetToIdlePosition();
  }
  // Outside the branches above, so a released joystick brings the value back to 0.
  if (engine::Animator* a = animator.Get()) a->SetFloat(VelocityId(), deflection);
}

engine::Vec2 PlayerController::ReadJoystick() {
  JoystickInput input;
  if (!joystickData || !joystickData->TryGetValue(input)) return {};
  const engine::Vec2 j = input.joystick;
  const bool finite = std::isfinite(j.x) && std::isfinite(j.y);
  // hypot, not Length: a huge but finite deflection must not overflow to an infinite length.
  const float length = finite ? std::hypot(j.x, j.y) : 0.0f;
  // The order of the tests matters: std::exchange runs only for a bad value, so a good frame does
  // not use up the single warning.
  if ((!finite || length > 1 + kDeflectionRounding) && !std::exchange(*m_toldBadJoystick, true))
    engine::Log::Warning(
        "PlayerController on '{}': the joystick value {} of '{}' is not a deflection of length 1 at most; "
        "non-finite values count as none and longer ones are cut to length 1. Check the touch area that "
        "writes it or the asset's starting value",
        node().name(), j.ToString(), joystickData->name());
  if (!finite) return {};
  // (3, 4) has length 5 and becomes (0.6, 0.8). A length of 1.00005 is cut as well, only without a
  // warning.
  return length > 1 ? j / length : j;
}

void PlayerController::Spin() {
  transform().Rotate({0, spinSpeed * engine::Time::DeltaTime(), 0});
}

void PlayerController::StartSpinning() {
  isSpinning = true;
  if (engine::Animator* a = animator.Get()) {
    a->SetBool(SpinningId(), true);
    a->Play(kHoldTwoHands, 0, 0.0f);
  }
  if (engine::ParticleSystem* whirl = whirldwindParticle.Get()) whirl->Play();
  if (Weapon* weapon = hammer.Get()) weapon->SetToRotatingPosition();
}

void PlayerController::StopSpinning() {
  isSpinning = false;
  if (engine::Animator* a = animator.Get()) a->SetBool(SpinningId(), false);
  if (engine::ParticleSystem* whirl = whirldwindParticle.Get()) whirl->Stop();
  if (Weapon* weapon = hammer.Get()) {
    // isRunning does not change during a spin, so this is the pose from before it; the next
    // MovementUpdate corrects the pose if the joystick has changed since.
    if (isRunning)
      weapon->SetToRunningPosition();
    else
      weapon->SetToIdlePosition();
  }
}

engine::Sequence PlayerController::EnemyCheck() {
  while (true) {
    // The wait comes first, so the earliest spin starts one interval after the sequence does.
    co_await engine::WaitSeconds{kEnemyCheckInterval};
    const engine::Transform& t = transform();
    // A sweep of length 0 reports exactly the colliders overlapping the sphere.
    const bool enemyNear =
        !engine::Physics::SphereCast(t.position(), kEnemyCheckRadius, t.forward(), 0.0f, kEnemyLayerMask)
             .empty();
    if (enemyNear) {
      // Only empty checks in a row add up: four empty ones, one with an enemy and four more empty
      // ones keep the spin going.
      amountTriesBeforeStoppingSpins = 0;
      if (!isSpinning) StartSpinning();
    } else if (isSpinning && ++amountTriesBeforeStoppingSpins >= kEmptyChecksBeforeStopping) {
      // Reached on the fifth empty check in a row. The count rises only while spinning, because
      // isSpinning is tested before the increment.
      StopSpinning();
    }
    // A second way out beside the Stop in Kill: a dead character's loop ends here instead of
    // waiting again.
    if (!isAlive) co_return;
  }
}
