#include "game/player/PlayerController.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/ui/Pool.h"
#include "utilities/SceneInstance.h"

using ZelvoGames::Internal::Utilities::SceneInstance;

PlayerController* PlayerController::Instance() {
  return SceneInstance<PlayerController>::FindCurrent();
}

void PlayerController::OnCreate() {
  if (engine::World* world = node().world()) SceneInstance<PlayerController>::Remember(*world, this);
}

void PlayerController::Start() {}
void PlayerController::Update() {}
void PlayerController::PostUpdate() {}
void PlayerController::OnDestroyed() {}
void PlayerController::Kill() {}
void PlayerController::UpdateSpinSpeed(int spinSpeedLevel) {
  spinSpeed = baseSpinSpeed + 20.0f * static_cast<float>(spinSpeedLevel);
}

// The upgrade effect at the player's feet.
void PlayerController::OnUpgradeBought() {
  Pool* pool = Pool::Instance();
  engine::Node* effect = pool ? pool->GetPooledObject("Upgrade") : nullptr;
  if (!effect) return;
  const engine::Vec3 p = node().transform().position();
  effect->transform().SetPosition({p.x, 0.05f, p.z});
  effect->SetActive(true);
}

void PlayerController::OnIdlePhaseStarting() {
  canMove = true;
}
void PlayerController::OnWinning() {}
void PlayerController::OnLosing() {}
void PlayerController::MovementUpdate() {}
void PlayerController::Spin() {}
void PlayerController::StartSpinning() {}
void PlayerController::StopSpinning() {}
engine::Sequence PlayerController::EnemyCheck() {
  co_return;
}
