#pragma once
// Enemies in the real level, in the fight phase (the Forge's zone on, its life full): each made in
// code from the art kit's ragdoll model, a kinematic root body with a capsule that meets the zone,
// a navigation agent switched off until placed, a knife cutting at the waist through a
// KillingSlicer, and an Enemy whose parts are the model's; then initialised and placed as its group
// does it.
//
//   Enemy& e = Spawn({.at = {0, 0, 20}, .difficulty = EnemyDifficulty::HARD});
//   Seconds(1.5);   // standing a second, then walking

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "artkit/ArtModel.h"
#include "artkit/MaterialLibrary.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicing/SliceKnife.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/slicing/Sliceable.h"
#include "game/LevelFixture.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyTree.h"
#include "game/forge/Forge.h"
#include "game/player/PlayerController.h"

namespace enemy_test {

using engine::Node;
using engine::Vec3;
using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::DataBank::EventProvider;

// What the slicing component does with a finished cut: Kill on the copy's Enemy, then on the
// original's; a cut that missed kills the whole enemy.
class KillingSlicer : public engine::Sliceable {
  SPINFORGE_COMPONENT(KillingSlicer)

 public:
  engine::Handle<Node> positive;  // the copy of the last cut
  int finished = 0;

 protected:
  void OnSliceFinished(const engine::SliceResult& result) override {
    ++finished;
    positive = result.positive;
    if (result.sliced)
      if (Node* copy = result.positive.Get()) copy->GetComponent<Enemy>()->Kill();
    node().GetComponent<Enemy>()->Kill();
  }
};

// Counts the Forge zone's trigger contacts on its node, whatever the enemy makes of them.
class ZoneContacts : public engine::Component {
  SPINFORGE_COMPONENT(ZoneContacts)

 public:
  int begun = 0;
  void OnTriggerBegin(engine::Collider& other) override {
    if (other.node().layer() == Enemy::kForgeZoneLayer) ++begun;
  }
};

struct EnemySpec {
  std::string model = "Humanoid";
  EnemyType type = EnemyType::HUMANOID;
  EnemyDifficulty difficulty = EnemyDifficulty::NORMAL;
  Vec3 at{0, 0, 20};
  float scale = 1;       // authored local scale
  bool authored = true;  // parts named on the Enemy; false: left for Init to find
};

class EnemyFixture : public LevelFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Load();
    t.Step();
    EventProvider<>::Invoke("OnWaveStarting");  // the fight: the zone on, the Forge's life full
    killed = EventProvider<>::Listen("OnEnemyKilled", [this] { ++kills; });
    SetInt("CoinsAmount", 0);
    SetInt("CurrentLevel", 0);
  }

  static void SetInt(const char* key, int value) { DataProvider<int>::SetValue(key, value); }
  static int GetInt(const char* key) { return DataProvider<int>::GetValue(key); }

  // Made, initialised and placed within one frame, as a group does it.
  Enemy& Spawn(const EnemySpec& wanted) {
    auto tree = EnemyTree("Enemy", wanted.model);
    tree->transform().SetLocalScale({wanted.scale, wanted.scale, wanted.scale});
    tree->AddComponent<KillingSlicer>();
    tree->AddComponent<engine::SliceKnife>();
    Node& enemyNode = t.world().Adopt(std::move(tree));

    auto* model = enemyNode.GetComponent<artkit::ArtModel>();
    model->Build();
    auto& knife = *enemyNode.GetComponent<engine::SliceKnife>();
    // A level plane a little above the hips: the legs on one side, the rest on the other.
    Node& hips = *model->Bone("Hips");
    knife.point0 = &Point(hips, "Cut0", {0, 0.05f, 0});
    knife.point1 = &Point(hips, "Cut1", {0.3f, 0.05f, 0});
    knife.point2 = &Point(hips, "Cut2", {0, 0.05f, 0.3f});

    Enemy& enemy = *enemyNode.GetComponent<Enemy>();
    enemy.enemyType = wanted.type;
    if (wanted.authored) {
      for (engine::Rigidbody* b : model->RagdollBodies()) enemy.ragdollRigidbodies.emplace_back(b);
      for (engine::Rigidbody* b : model->RagdollBodies())
        for (engine::Collider* c : b->node().GetComponents<engine::Collider>())
          enemy.ragdollColliders.emplace_back(c);
      enemy.hipsTransform = &hips;
      enemy.rightHandTransform = model->Bone("RightHand");
      enemy.skinnedMeshRenderer = model->BodyRenderer();
    }
    // Assets, which a template can name.
    for (engine::Material* m : artkit::MaterialLibrary::DifficultyMaterials())
      enemy.difficultyMaterials.emplace_back(m);
    enemy.Init(wanted.difficulty);
    enemy.SetPosition(wanted.at);
    return enemy;
  }

  static Node& Point(Node& parent, std::string name, Vec3 local) {
    Node& point = parent.AddChild(std::make_unique<Node>(std::move(name)));
    point.transform().SetLocalPosition(local);
    return point;
  }

  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  // Frames until done() holds, at most maxSeconds; false when it never did.
  template <class Done>
  bool Until(Done done, double maxSeconds) {
    for (int i = 0; i < std::lround(maxSeconds * 60); ++i) {
      if (done()) return true;
      t.Step();
    }
    return done();
  }
  // Frames until the enemy's cut has landed (the work runs on a worker thread).
  bool UntilCut(Enemy& enemy) {
    auto& slicer = *enemy.node().GetComponent<KillingSlicer>();
    for (int i = 0; i < 300 && slicer.finished == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      t.Step();
    }
    return slicer.finished == 1;
  }
  Enemy* CopyOf(Enemy& enemy) {
    Node* copy = enemy.node().GetComponent<KillingSlicer>()->positive.Get();
    return copy ? copy->GetComponent<Enemy>() : nullptr;
  }

  static Vec3 At(const Enemy& enemy) { return enemy.node().transform().position(); }
  static engine::Animator& AnimatorOf(const Enemy& enemy) {
    return *enemy.node().GetComponent<engine::Animator>();
  }
  static float VelocityOf(const Enemy& enemy) { return AnimatorOf(enemy).GetFloat("Velocity"); }
  static engine::Rigidbody& RootBody(const Enemy& enemy) {
    return *enemy.node().GetComponent<engine::Rigidbody>();
  }
  static Forge& TheForge() { return Forge::Instance(); }
  static Vec3 PlayerAt() { return PlayerController::Instance()->node().transform().position(); }

  int kills = 0;
  engine::Subscription killed;
};

}  // namespace enemy_test
