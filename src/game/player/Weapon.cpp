/*
 * Keeps the hammer's damage, size and pose up to date and turns trigger contacts into hits and
 * camera shakes. The pose setters only store a target through Aim; Update does the turning, frame
 * by frame. OnTriggerBegin counts the strikes, while Update runs the clocks that clear the count
 * and end the cool-down. Drop sets gameIsOver, which stops both.
 */
#include "game/player/Weapon.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/TrailRenderer.h"
#include "game/camera/CMShake.h"
#include "game/enemies/Enemy.h"
#include "game/flow/Extensions.h"

void Weapon::OnCreate() {
  // Taken before subscribing, because UpdateSize multiplies this scale; a size callback that came
  // first would scale from the default of one.
  originalScale = transform().localScale();
  *m_damageLevel =
      Extensions::Subscribe<int>(Datakeys::DamageLevel, [this](const int& level) { UpdateDamages(level); });
  *m_sizeLevel =
      Extensions::Subscribe<int>(Datakeys::SizeLevel, [this](const int& level) { UpdateSize(level); });
}

void Weapon::OnDestroyed() {
  m_damageLevel->Reset();
  m_sizeLevel->Reset();
}

void Weapon::Update() {
  // Once dropped the body owns the pose: easing it towards a pose of the hand would stand the
  // fallen hammer up again.
  if (gameIsOver) return;
  const float rate = isRotating ? kSpinningPoseSpeed : kHeldPoseSpeed;
  engine::Transform& t = transform();
  const float dt = engine::Time::DeltaTime();
  // The step is capped by frame time: at 1/60 s it is about 16.7 degrees while spinning and 1.7
  // otherwise.
  t.SetLocalRotation(engine::RotateTowards(t.localRotation(), currentAimedEulerRotation, rate * dt));

  if (recentAmountEnemiesTouched >= 1) {
    currentTimeToResetAmountEnemiesTouched += dt;
    if (currentTimeToResetAmountEnemiesTouched >= timeToResetAmountEnemiesTouched) {
      recentAmountEnemiesTouched = 0;
      currentTimeToResetAmountEnemiesTouched = 0;
    }
  }
  if (!canScreenShake) {
    currentTimeBeforeNextScreenShake += dt;
    if (currentTimeBeforeNextScreenShake > timeBeforeNextScreenShake) canScreenShake = true;
  }
}

void Weapon::OnTriggerBegin(engine::Collider& other) {
  if (gameIsOver || other.node().layer() != kEnemyLayer) return;
  Enemy* enemy = other.node().GetComponent<Enemy>();
  if (!enemy) return;
  // Damage comes before the cool-down check, so the cool-down holds back shakes, not hits.
  enemy->Hit(damages);
  if (!canScreenShake) return;
  // With the default of 5, hits one to four return here and the fifth shakes the camera.
  if (++recentAmountEnemiesTouched != amountEnemiesToScreenShake) return;
  CMShake::Instance().ShakeCamera(kShakeIntensity, kShakeSeconds);
  recentAmountEnemiesTouched = 0;
  currentTimeToResetAmountEnemiesTouched = 0;
  canScreenShake = false;
  currentTimeBeforeNextScreenShake = 0;
}

void Weapon::UpdateDamages(int damageLevel) {
  damages = baseDamage + std::max(damageLevel, 0);
}

void Weapon::UpdateSize(int sizeLevel) {
  // With baseSize 1, level 4 gives 1.2. The scale is worked out from originalScale each time, so
  // repeated calls do not compound.
  size = baseSize + kSizePerLevel * static_cast<float>(std::max(sizeLevel, 0));
  transform().SetLocalScale(originalScale * size);
}

void Weapon::SetToIdlePosition() {
  Aim(idleEulerRotation, false);
}

void Weapon::SetToRunningPosition() {
  Aim(runningEulerRotation, false);
}

void Weapon::SetToRotatingPosition() {
  Aim(rotatingEulerRotation, true);
}

void Weapon::Aim(engine::Vec3 eulerDegrees, bool rotating) {
  currentAimedEulerRotation = engine::Quat::Euler(eulerDegrees);
  isRotating = rotating;
  // The pose is already stored by now, so a weapon without a trail still changes pose.
  engine::TrailRenderer* trail = trailRenderer.Get();
  if (!trail) return;
  // Each spin draws its own trail, not one joined to where the last spin ended.
  if (rotating) trail->Clear();
  trail->emitting = rotating;
}

void Weapon::Drop() {
  gameIsOver = true;
  node().SetParent(nullptr, true);
  if (auto* body = node().GetComponent<engine::Rigidbody>()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
  if (auto* collider = node().GetComponent<engine::Collider>()) collider->SetIsTrigger(false);
}
