#pragma once
// An enemy as content writes it, outside any world: the art kit's ragdoll model (with a clothing
// difficulty, so a humanoid gets the enemies' controller), a kinematic root body with a capsule
// that meets the Forge's zone, the agent off until placed, and an Enemy of the given type whose
// parts Init finds on the built model. Callers add what their test needs (a slicer, a knife).

#include <memory>
#include <string>

#include "artkit/ArtModel.h"
#include "engine/core/Node.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"

namespace enemy_test {

inline std::unique_ptr<engine::Node> EnemyTree(const std::string& name, const std::string& model,
                                               EnemyType type = EnemyType::HUMANOID) {
  auto tree = std::make_unique<engine::Node>(name);
  tree->SetLayer(Enemy::kAliveLayer);
  auto& art = tree->AddComponent<artkit::ArtModel>();
  art.model = model;
  art.ragdoll = true;
  art.difficulty = 0;  // a humanoid with none would be the player, with the player's controller
  auto& capsule = tree->AddComponent<engine::CapsuleCollider>();
  capsule.SetCenter({0, 0.9f, 0});
  capsule.SetRadius(0.4f);
  capsule.SetHeight(1.8f);
  auto& body = tree->AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  tree->AddComponent<engine::NavMeshAgent>().SetEnabled(false);
  tree->AddComponent<Enemy>().enemyType = type;
  return tree;
}

}  // namespace enemy_test
