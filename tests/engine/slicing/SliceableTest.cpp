// Cutting the art kit's characters through Sliceable: two closed halves that keep their skin, their
// own bodies and joints, fall as ragdolls and settle; the hooks on the right threads in the right
// order; the same meshes whether the work runs on a worker or here; and the cases where a cut must
// not happen or must not land (cancelled, missed, refused, or its object gone first).
#include <cmath>
#include <map>

#include "MeshChecks.h"
#include "SliceFixture.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicing/LazyActionMarker.h"
#include "support/CaseName.h"

namespace slicing_test {
namespace {

using artkit::CharacterKind;
using engine::SkinnedMeshData;
using engine::SkinnedMeshRenderer;

enum class Pose { Standing, Running, Falling };

const char* PoseName(Pose p) {
  return p == Pose::Standing ? "Standing" : p == Pose::Running ? "Running" : "Falling";
}

// A half's skinned renderers that draw something, cap renderers ("Section") excluded.
std::vector<SkinnedMeshRenderer*> PartsOf(Node& half) {
  std::vector<SkinnedMeshRenderer*> out;
  for (auto* r : half.GetComponentsInChildren<SkinnedMeshRenderer>())
    if (r->node().name() != "Section" && r->enabled()) out.push_back(r);
  return out;
}

const SkinnedMeshRenderer* CapOf(const SkinnedMeshRenderer& part) {
  for (const auto& child : part.node().children())
    if (child->name() == "Section") return child->GetComponent<SkinnedMeshRenderer>();
  return nullptr;
}

// The part and its cap as one surface, for the closed-surface check. The art kit computes a
// corner shared by two primitives twice, a few ulps apart, and the cut welds such twins within
// 10 µm: corners are compared on a 50 µm grid here, far below anything a player could see.
void Merge(const SkinnedMeshData& mesh, Soup& soup) {
  const Soup more = SoupOf(mesh);
  for (Vec3 v : more.corners)
    soup.corners.push_back(
        {std::round(v.x * 2e4f) / 2e4f, std::round(v.y * 2e4f) / 2e4f, std::round(v.z * 2e4f) / 2e4f});
}

int BadWeightSums(const SkinnedMeshData& mesh) {
  int bad = 0;
  for (const auto& w : mesh.boneWeights)
    bad += std::fabs(w.weight0 + w.weight1 + w.weight2 + w.weight3 - 1.0f) > 1e-4f;
  return bad;
}

// Every part of a half, with its cap, is closed and its weights sum to one; returns how many parts
// were really cut (have a cap).
int ExpectClosedHalf(Node& half, const std::string& what) {
  int capped = 0;
  for (SkinnedMeshRenderer* part : PartsOf(half)) {
    Soup soup;
    Merge(*part->sharedMesh(), soup);
    EXPECT_EQ(BadWeightSums(*part->sharedMesh()), 0) << what << " " << part->node().name();
    if (const SkinnedMeshRenderer* cap = CapOf(*part); cap && cap->enabled()) {
      ++capped;
      Merge(*cap->sharedMesh(), soup);
      EXPECT_EQ(BadWeightSums(*cap->sharedMesh()), 0) << what << " cap of " << part->node().name();
      EXPECT_NE(cap->sharedMaterial(), nullptr);
      EXPECT_EQ(cap->bones().size(), part->bones().size());
    }
    EXPECT_TRUE(IsClosed(soup)) << what << ": " << part->node().name();
  }
  return capped;
}

std::vector<engine::Rigidbody*> LimbBodies(Node& half) {
  std::vector<engine::Rigidbody*> out;
  for (auto* b : half.GetComponentsInChildren<engine::Rigidbody>(true))
    if (&b->node() != &half) out.push_back(b);
  return out;
}

struct CutCase {
  CharacterKind kind;
  std::size_t plane;
  Pose pose;
  std::string name;
};

std::vector<CutCase> AllCuts() {
  std::vector<CutCase> out;
  for (CharacterKind kind :
       {CharacterKind::Humanoid, CharacterKind::Brute, CharacterKind::Runner, CharacterKind::Boss})
    for (std::size_t p = 0; p < CutPlanes().size(); ++p)
      for (Pose pose : {Pose::Standing, Pose::Running, Pose::Falling})
        out.push_back({kind, p, pose, SliceFixture::ModelName(kind) + CutPlanes()[p].name + PoseName(pose)});
  return out;
}

class CharacterCut : public SliceFixture, public ::testing::WithParamInterface<CutCase> {
 protected:
  void Pose(Node& character, Pose pose) {
    if (pose == Pose::Running) {
      static const int kVelocity = engine::Animator::StringToHash("Velocity");
      character.GetComponent<engine::Animator>()->SetFloat(kVelocity, 3.0f);
      engine.Frames(25);  // into the run, mid-stride
    } else if (pose == Pose::Falling) {
      character.GetComponent<engine::Animator>()->SetEnabled(false);
      RagdollOf(character).SetSimulated(true);
      engine.Frames(20);  // a third of a second into the fall
    }
  }
};

TEST_P(CharacterCut, LeavesTwoClosedHalvesEachWithItsOwnBodiesAndJoints) {
  const CutCase& c = GetParam();
  Synchronous();
  Node& character = Character(c.kind);
  Pose(character, c.pose);
  const std::size_t bodies = LimbBodies(character).size();
  const Plane plane = PlaneOf(character, CutPlanes()[c.plane]);

  engine::SliceResult result;
  ASSERT_TRUE(SlicerOf(character).Slice(plane, [&](const engine::SliceResult& r) { result = r; }));
  ASSERT_TRUE(StepUntilApplied(SlicerOf(character)));
  ASSERT_TRUE(result.sliced);
  ASSERT_EQ(result.negative.Get(), &character);
  Node* copy = result.positive.Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy, CopyOf(character));

  EXPECT_GT(ExpectClosedHalf(character, "negative half"), 0);
  EXPECT_GT(ExpectClosedHalf(*copy, "positive half"), 0);
  // A part can be cut without a loop of its own (hands below the cut, head above it): some part
  // has loops on each side, and each side's loops are closed rings of vertices with weights.
  ASSERT_FALSE(result.items.empty());
  std::size_t negativeLoops = 0, positiveLoops = 0;
  for (const auto& item : result.items) {
    EXPECT_EQ(&item.negativeRenderer->node().root(), &character);
    EXPECT_EQ(&item.positiveRenderer->node().root(), copy);
    negativeLoops += item.negativeEdges.size();
    positiveLoops += item.positiveEdges.size();
    for (const auto* edges : {&item.negativeEdges, &item.positiveEdges})
      for (const engine::CutEdge& edge : *edges) {
        EXPECT_GE(edge.vertices.size(), 3u);
        EXPECT_EQ(edge.normals.size(), edge.vertices.size());
        EXPECT_EQ(edge.boneWeights.size(), edge.vertices.size());
      }
  }
  EXPECT_GT(negativeLoops, 0u);
  EXPECT_GT(positiveLoops, 0u);

  // Each limb body is kept by exactly one half, on that half's side of the plane (by the middle
  // of its colliders), and no joint reaches across to the other half.
  const auto negative = LimbBodies(character);
  const auto positive = LimbBodies(*copy);
  EXPECT_EQ(negative.size() + positive.size(), bodies);
  EXPECT_FALSE(negative.empty());
  EXPECT_FALSE(positive.empty());
  for (Node* half : {&character, copy})
    for (auto* joint : half->GetComponentsInChildren<engine::CharacterJoint>(true)) {
      engine::Rigidbody* other = joint->connectedBody().Get();
      ASSERT_NE(other, nullptr) << joint->node().name();
      EXPECT_EQ(&other->node().root(), half) << joint->node().name() << " reaches across the cut";
      EXPECT_NE(joint->node().GetComponent<engine::Rigidbody>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(ArtKitCharacters, CharacterCut, ::testing::ValuesIn(AllCuts()),
                         testing_support::NamedBy<&CutCase::name>());

class SliceableTest : public SliceFixture {};

TEST_F(SliceableTest, HalvesFallAsRagdollsSettleAndTheirSkinStaysWithTheirBones) {
  Synchronous();
  for (CharacterKind kind :
       {CharacterKind::Humanoid, CharacterKind::Brute, CharacterKind::Runner, CharacterKind::Boss}) {
    SCOPED_TRACE(ModelName(kind));
    Node& character = Character(kind, {}, ModelName(kind));
    const float height = artkit::Character::Height(kind);
    ASSERT_TRUE(SlicerOf(character).Slice(PlaneOf(character, CutPlanes()[0])));
    ASSERT_TRUE(StepUntilApplied(SlicerOf(character)));
    Node* copy = CopyOf(character);
    ASSERT_NE(copy, nullptr);
    for (Node* half : {&character, copy}) {
      half->GetComponent<engine::Animator>()->SetEnabled(false);
      RagdollOf(*half).SetSimulated(true);
    }
    bool settled = false;
    for (int tenth = 0; tenth < 100 && !settled; ++tenth) {
      engine.Frames(6);
      settled = tenth > 5 && RagdollOf(character).IsSettled() && RagdollOf(*copy).IsSettled();
    }
    EXPECT_TRUE(settled) << "still moving after 10 simulated seconds";

    for (Node* half : {&character, copy}) {
      const auto bodies = LimbBodies(*half);
      for (auto* body : bodies) {
        EXPECT_GT(body->node().transform().position().y, -0.05f) << body->node().name();
        EXPECT_LT(body->node().transform().position().y, 0.6f * height)
            << body->node().name() << " has not come down";
      }
      // Every vertex drawn lies near a bone the half still simulates: nothing stretches back to
      // where the other half's bones were.
      for (SkinnedMeshRenderer* part : PartsOf(*half)) {
        engine::PosedMesh posed;
        ASSERT_TRUE(part->BakeMesh(posed, SkinnedMeshRenderer::Space::World));
        float worst = 0;
        for (Vec3 v : posed.vertices) {
          float nearest = 1e9f;
          for (auto* body : bodies)
            nearest = std::min(nearest, (v - body->node().transform().position()).Length());
          worst = std::max(worst, nearest);
        }
        EXPECT_LT(worst, 0.45f * height) << part->node().name() << " of " << half->name() << " stretches";
      }
    }
    engine.world().DestroyImmediate(character);
    engine.world().DestroyImmediate(*copy);
  }
}

// A half cut again (across its first cut) closes again: its old cap is cut with it and its pieces
// stay cap on both sides, next to the new cap.
TEST_F(SliceableTest, AHalfCutAgainAcrossItsFirstCutIsClosedAgain) {
  Synchronous();
  for (CharacterKind kind : {CharacterKind::Humanoid, CharacterKind::Boss}) {
    SCOPED_TRACE(ModelName(kind));
    Node& character = Character(kind, {}, ModelName(kind));
    ASSERT_TRUE(SlicerOf(character).Slice(PlaneOf(character, CutPlanes()[0])));
    ASSERT_TRUE(StepUntilApplied(SlicerOf(character)));
    Node* upper = CopyOf(character);
    ASSERT_NE(upper, nullptr);
    // Upright through the middle of the body, across the waist cut: left from right.
    const Vec3 middle = Bone(*upper, "Chest").transform().position();
    ASSERT_TRUE(SlicerOf(*upper).Slice(Plane::FromNormalAndPoint(Vec3::Right(), middle + Vec3{0.03f, 0, 0})));
    ASSERT_TRUE(StepUntilApplied(SlicerOf(*upper)));
    Node* right = CopyOf(*upper);
    ASSERT_NE(right, nullptr);
    EXPECT_GT(ExpectClosedHalf(*upper, "left of the upper half"), 0);
    EXPECT_GT(ExpectClosedHalf(*right, "right of the upper half"), 0);
    EXPECT_GT(ExpectClosedHalf(character, "lower half"), 0);
    for (Node* n : {&character, upper, right}) engine.world().DestroyImmediate(*n);
  }
}

TEST_F(SliceableTest, TheWorkerHookRunsOffTheMainThreadBeforeTheFinishedHookOnIt) {
  Node& character = Character(CharacterKind::Humanoid);
  RecordingSlicer& slicer = SlicerOf(character);
  ASSERT_TRUE(slicer.Slice(PlaneOf(character, CutPlanes()[0])));
  EXPECT_TRUE(slicer.sliceInProgress());
  EXPECT_NE(character.GetComponent<engine::LazyActionMarker>(), nullptr) << "marked while under way";
  ASSERT_TRUE(StepUntilApplied(slicer));
  ASSERT_EQ(slicer.finishedCalls, 1);
  EXPECT_TRUE(slicer.finishedSliced);
  EXPECT_TRUE(slicer.workerCalledFirst);
  EXPECT_TRUE(slicer.lastRecord->workerSliced);
  EXPECT_NE(slicer.lastRecord->workerThread, std::this_thread::get_id());
  EXPECT_EQ(slicer.finishedThread, std::this_thread::get_id());
  EXPECT_EQ(character.GetComponent<engine::LazyActionMarker>(), nullptr);
  EXPECT_EQ(CopyOf(character)->GetComponent<engine::LazyActionMarker>(), nullptr);
  EXPECT_FALSE(SlicerOf(*CopyOf(character)).sliceInProgress());
}

TEST_F(SliceableTest, WorkerAndMainThreadCutsGiveTheSameMeshes) {
  // One after the other on the same spot, so both see the same numbers.
  auto cut = [&](bool asynchronous) {
    engine::SliceWorkers::Of(engine.world()).SetAsynchronous(asynchronous);
    Node& character = Character(CharacterKind::Brute);
    EXPECT_TRUE(SlicerOf(character).Slice(PlaneOf(character, CutPlanes()[2])));
    EXPECT_TRUE(StepUntilApplied(SlicerOf(character)));
    std::vector<std::shared_ptr<const SkinnedMeshData>> meshes;
    Node* copy = CopyOf(character);
    for (Node* half : {&character, copy})
      for (SkinnedMeshRenderer* r : half->GetComponentsInChildren<SkinnedMeshRenderer>())
        meshes.push_back(r->sharedMesh());
    engine.world().DestroyImmediate(character);
    engine.world().DestroyImmediate(*copy);
    return meshes;
  };
  const auto sync = cut(false);
  const auto async = cut(true);
  ASSERT_EQ(sync.size(), async.size());
  for (std::size_t i = 0; i < sync.size(); ++i) {
    EXPECT_TRUE(sync[i]->triangles == async[i]->triangles) << "triangles of mesh " << i;
    EXPECT_TRUE(sync[i]->vertices == async[i]->vertices) << "vertices of mesh " << i;
  }
}

TEST_F(SliceableTest, CancelledMissedAndRefusedCutsChangeNothing) {
  Synchronous();
  Node& character = Character(CharacterKind::Runner);
  RecordingSlicer& slicer = SlicerOf(character);
  const std::size_t roots = engine.world().roots().size();

  // No data from PrepareData: no cut, no hooks.
  slicer.cancel = true;
  EXPECT_FALSE(slicer.Slice(PlaneOf(character, CutPlanes()[0])));
  EXPECT_FALSE(slicer.sliceInProgress());
  EXPECT_EQ(character.GetComponent<engine::LazyActionMarker>(), nullptr);
  slicer.cancel = false;

  // A marker on the object refuses the cut.
  auto& marker = character.AddComponent<engine::LazyActionMarker>();
  EXPECT_FALSE(slicer.Slice(PlaneOf(character, CutPlanes()[0])));
  engine.world().DestroyImmediate(marker);

  // Three points on a line make no plane.
  EXPECT_FALSE(slicer.Slice(Plane::FromPoints({0, 1, 0}, {0, 2, 0}, {0, 3, 0})));

  // A plane that misses the body: the hooks hear "not sliced"; nothing is copied or changed.
  const auto meshBefore = PartsOf(character).front()->sharedMesh();
  ASSERT_TRUE(slicer.Slice(Plane::FromNormalAndPoint(Vec3::Up(), {0, 5, 0})));
  ASSERT_TRUE(StepUntilApplied(slicer));
  EXPECT_EQ(slicer.finishedCalls, 1);
  EXPECT_FALSE(slicer.finishedSliced);
  EXPECT_EQ(engine.world().roots().size(), roots);
  EXPECT_EQ(PartsOf(character).front()->sharedMesh(), meshBefore);
  EXPECT_EQ(LimbBodies(character).size(), 11u);
}

// Five cuts finished at once land three in the first frame and two in the next (the default
// budget), so a blow through a crowd never makes one long frame.
TEST_F(SliceableTest, FinishedCutsLandAFewPerFrame) {
  Synchronous();
  std::vector<RecordingSlicer*> slicers;
  for (int i = 0; i < 5; ++i) {
    Node& c =
        Character(CharacterKind::Runner, {static_cast<float>(i) * 2.0f, 0, 0}, "Runner" + std::to_string(i));
    slicers.push_back(&SlicerOf(c));
  }
  for (RecordingSlicer* s : slicers) ASSERT_TRUE(s->Slice(PlaneOf(s->node(), CutPlanes()[0])));
  auto landed = [&] {
    return std::count_if(slicers.begin(), slicers.end(), [](auto* s) { return s->finishedCalls == 1; });
  };
  engine.Step();
  EXPECT_EQ(landed(), engine::SliceWorkers::Of(engine.world()).maxAppliedPerFrame());
  engine.Step();
  EXPECT_EQ(landed(), 5);
}

TEST_F(SliceableTest, ASecondCutBeforeTheFirstIsAppliedIsRefused) {
  Node& character = Character(CharacterKind::Humanoid);
  RecordingSlicer& slicer = SlicerOf(character);
  ASSERT_TRUE(slicer.Slice(PlaneOf(character, CutPlanes()[0])));
  EXPECT_FALSE(slicer.Slice(PlaneOf(character, CutPlanes()[1])));
  ASSERT_TRUE(StepUntilApplied(slicer));
  EXPECT_EQ(slicer.finishedCalls, 1);
  EXPECT_EQ(engine.world().roots().size(), 3u) << "the floor, the character and one copy";
}

// The object goes before its cut lands: nothing is applied, nothing is called, nothing is left.
TEST_F(SliceableTest, ACutWhoseObjectIsGoneFirstIsDroppedWithoutATrace) {
  struct Case {
    const char* name;
    bool asynchronous;
    bool byLoadingAScene;
  };
  // What is made once and kept (the art kit's shared assets, the world's slicing services) is made
  // by a first cut that lands, before counting.
  {
    Node& first = Character(CharacterKind::Boss, {}, "First");
    ASSERT_TRUE(SlicerOf(first).Slice(PlaneOf(first, CutPlanes()[0])));
    ASSERT_TRUE(StepUntilApplied(SlicerOf(first)));
    engine.world().DestroyImmediate(*CopyOf(first));
    engine.world().DestroyImmediate(first);
  }
  for (const Case& c :
       {Case{"destroyed, on a worker", true, false}, Case{"destroyed, synchronous", false, false},
        Case{"a scene load, on a worker", true, true}}) {
    SCOPED_TRACE(c.name);
    engine::SliceWorkers::Of(engine.world()).SetAsynchronous(c.asynchronous);
    const std::size_t liveBefore = engine::Object::LiveCount();
    Node& character = Character(CharacterKind::Boss);
    const std::string name = character.name();
    const engine::Handle<Node> alive(character);
    ASSERT_TRUE(SlicerOf(character).Slice(PlaneOf(character, CutPlanes()[0])));
    if (c.byLoadingAScene)
      engine.LoadScene([](engine::World&) {}, "empty");
    else
      engine.world().Destroy(character);
    engine.Frames(3);
    while (engine::SliceWorkers::Of(engine.world()).hasPool() &&
           engine::SliceWorkers::Of(engine.world()).pool().pending() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Frames(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(CopyNamed(name), nullptr);
    EXPECT_LE(engine::Object::LiveCount(), liveBefore)
        << "the character, its copy or its caps outlived the cut";
  }
}

}  // namespace
}  // namespace slicing_test
