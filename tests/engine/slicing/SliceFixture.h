#pragma once
// A world with a floor and the art kit's characters standing on it, ready to be cut: each has its
// skeleton as a ragdoll (bodies kinematic while animated), its parts' skinned renderers and a
// RecordingSlicer, a Sliceable that notes what it was told.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "artkit/ArtModel.h"
#include "artkit/Character.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/slicing/Sliceable.h"
#include "support/TestEngine.h"

namespace slicing_test {

using engine::Node;
using engine::Plane;
using engine::Vec3;

class RecordingSlicer : public engine::Sliceable {
  SPINFORGE_COMPONENT(RecordingSlicer)

 public:
  struct Record : engine::SliceUserData {
    std::thread::id workerThread;
    bool workerSliced = false;
    int workerCalls = 0;
  };

  bool cancel = false;  // PrepareData answers null
  int finishedCalls = 0;
  bool finishedSliced = false;
  std::thread::id finishedThread;
  bool workerCalledFirst = false;
  std::shared_ptr<Record> lastRecord;

 protected:
  void OnSliceFinishedWorkerThread(bool sliced, engine::SliceUserData* addData) override {
    auto* record = static_cast<Record*>(addData);
    record->workerThread = std::this_thread::get_id();
    record->workerSliced = sliced;
    ++record->workerCalls;
  }
  std::unique_ptr<engine::SliceData> PrepareData(const Plane& plane) override {
    if (cancel) return nullptr;
    auto data = Sliceable::PrepareData(plane);
    lastRecord = std::make_shared<Record>();
    data->addData = lastRecord;
    return data;
  }
  void OnSliceFinished(const engine::SliceResult& result) override {
    ++finishedCalls;
    finishedSliced = result.sliced;
    finishedThread = std::this_thread::get_id();
    workerCalledFirst = lastRecord && lastRecord->workerCalls == 1;
  }
};

// A cut plane in a character's own measure: through the point a fraction t of the way from bone a
// to bone b, facing along a→b turned by tiltDegrees about the character's forward axis.
struct CutPlane {
  std::string name;
  std::string_view boneA, boneB;
  float t;
  float tiltDegrees;
};

inline const std::vector<CutPlane>& CutPlanes() {
  static const std::vector<CutPlane> planes{
      {"Waist", "Hips", "Spine", 0.5f, 0.0f},
      {"Chest", "Spine", "Chest", 1.25f, 0.0f},  // across the upper arms too
      {"Diagonal", "Hips", "Chest", 0.5f, 35.0f},
      {"Shin", "LeftLowerLeg", "LeftFoot", 0.4f, 0.0f},  // one limb off
  };
  return planes;
}

class SliceFixture : public ::testing::Test {
 public:
  static std::string ModelName(artkit::CharacterKind kind) {
    switch (kind) {
      case artkit::CharacterKind::Humanoid:
        return "Humanoid";
      case artkit::CharacterKind::Brute:
        return "Brute";
      case artkit::CharacterKind::Runner:
        return "Runner";
      case artkit::CharacterKind::Boss:
        return "Boss";
    }
    return "Humanoid";
  }

 protected:
  SliceFixture() {
    Node& floor = engine.world().CreateNode("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({60, 1, 60});
  }

  Node& Character(artkit::CharacterKind kind, Vec3 at = {}, std::string name = "Character") {
    auto tree = std::make_unique<Node>(std::move(name));
    auto& art = tree->AddComponent<artkit::ArtModel>();
    art.model = ModelName(kind);
    art.ragdoll = true;
    art.difficulty = 0;
    tree->AddComponent<RecordingSlicer>();
    Node& placed = engine.world().Adopt(std::move(tree));
    placed.transform().SetPosition(at);
    engine.Step();
    return placed;
  }

  static RecordingSlicer& SlicerOf(Node& n) { return *n.GetComponent<RecordingSlicer>(); }
  static engine::Ragdoll& RagdollOf(Node& n) { return *n.GetComponentInChildren<engine::Ragdoll>(); }
  static Node& Bone(Node& n, std::string_view name) {
    Node* bone = n.GetComponent<artkit::ArtModel>()->Bone(name);
    EXPECT_NE(bone, nullptr) << name;
    return *bone;
  }

  static Plane PlaneOf(Node& character, const CutPlane& cut) {
    const Vec3 a = Bone(character, cut.boneA).transform().position();
    const Vec3 b = Bone(character, cut.boneB).transform().position();
    const engine::Quat tilt =
        engine::Quat::AngleAxis(cut.tiltDegrees, character.transform().rotation() * Vec3::Forward());
    return Plane::FromNormalAndPoint(tilt * (b - a), a + (b - a) * cut.t);
  }

  void Synchronous() { engine::SliceWorkers::Of(engine.world()).SetAsynchronous(false); }

  // Steps until the character's cut has been applied (asynchronous cuts take a frame or more).
  bool StepUntilApplied(RecordingSlicer& slicer, int frames = 120) {
    for (int i = 0; i < frames && slicer.sliceInProgress(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.Step();
    }
    return !slicer.sliceInProgress();
  }

  // The copy the last cut of this character made: the root that is not the character itself but
  // carries its name and "(Clone)".
  Node* CopyOf(const Node& character) { return CopyNamed(character.name()); }
  Node* CopyNamed(const std::string& name) {
    for (const auto& root : engine.world().roots())
      if (root->name() == name + "(Clone)") return root.get();
    return nullptr;
  }

  testing_support::TestEngine engine;
};

}  // namespace slicing_test
