// The skinned renderer's bone palette (what drawing and bounds read each frame) against each
// bone's own local-to-world matrix composed up its whole chain: skeletons deep and branching,
// under scaled and turned scene nodes, with bones listed in any order, shared, missing, and
// changed between one palette and the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Mat4.h"

namespace animation_test {
namespace {

using engine::Mat4;
using engine::Node;
using engine::SkinnedMeshRenderer;

class BonePalette : public AnimationTest {
 protected:
  // A node under parent with a turn, a non-uniform scale and an offset that differ per index, so
  // that no two levels of a chain compose alike.
  Node& Bone(const std::string& name, Node* parent, int i) {
    Node& n = test.world().CreateNode(name, parent);
    const float f = static_cast<float>(i);
    n.transform().SetLocalPosition({0.1f + 0.02f * f, 0.3f, -0.05f * f});
    n.transform().SetLocalEulerAngles({7.0f * f, 11.0f - 3.0f * f, 5.0f + f});
    n.transform().SetLocalScale({1.0f + 0.01f * f, 0.99f, 1.0f - 0.005f * f});
    return n;
  }

  // A renderer on its own node under `under`, its bones as given and a bind pose of its own for
  // each, so a palette entry that used the wrong bind pose or bone shows.
  SkinnedMeshRenderer& Skin(Node& under, const std::vector<Node*>& bones) {
    Node& body = Bone("Body", &under, 3);
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    std::vector<engine::Handle<Node>> handles;
    engine::SkinnedMeshData mesh;
    for (std::size_t i = 0; i < bones.size(); ++i) {
      handles.emplace_back(bones[i]);
      const float f = static_cast<float>(i);
      mesh.bindPoses.push_back(
          Mat4::TRS({f * 0.1f, -1, 0}, Quat::Euler({0, 9 * f, 0}), {1, 1.0f + 0.1f * f, 1}));
    }
    r.SetBones(handles);
    r.SetMesh(mesh);
    return r;
  }

  // The palette as it must be: each live bone's whole-chain matrix times its bind pose, a zero
  // corner for a missing bone, then the renderer's own node.
  static std::vector<Mat4> Expected(const SkinnedMeshRenderer& r) {
    std::vector<Mat4> out;
    for (int i = 0; i < r.boneCount(); ++i) {
      Node* bone = r.bones()[static_cast<std::size_t>(i)].Get();
      if (!bone) {
        Mat4 missing;
        missing(3, 3) = 0.0f;
        out.push_back(missing);
        continue;
      }
      out.push_back(Mat4::LocalToWorld(bone->transform()) *
                    r.sharedMesh()->bindPoses[static_cast<std::size_t>(i)]);
    }
    out.push_back(Mat4::LocalToWorld(r.transform()));
    return out;
  }

  static void ExpectPaletteOf(const SkinnedMeshRenderer& r, const std::string& what) {
    std::vector<Mat4> palette{Mat4::Scaling({5, 5, 5})};  // appended to, never overwritten
    r.AppendBoneMatrices(palette);
    const std::vector<Mat4> expected = Expected(r);
    ASSERT_EQ(palette.size(), expected.size() + 1) << what;
    EXPECT_EQ(palette[0](0, 0), 5.0f) << what;
    for (std::size_t m = 0; m < expected.size(); ++m)
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
          const float want = expected[m](row, col);
          // Float rounding of products taken in another order: relative to the entry's size.
          ASSERT_NEAR(palette[m + 1](row, col), want, 1e-5f * std::max(1.0f, std::fabs(want)))
              << what << ": matrix " << m << " (" << row << ", " << col << ")";
        }
  }

  Node& Scene() {
    Node& top = Bone("Level", nullptr, 1);
    return Bone("Pool", &Bone("Enemies", &top, 2), 4);
  }
};

TEST_F(BonePalette, ADeepChainMatchesEveryBonesWholeChainInEitherOrder) {
  Node& model = Scene();
  std::vector<Node*> chain;
  Node* parent = &model;
  for (int i = 0; i < 120; ++i) chain.push_back(parent = &Bone("Link" + std::to_string(i), parent, i % 9));
  ExpectPaletteOf(Skin(model, chain), "parents first");
  std::vector<Node*> reversed(chain.rbegin(), chain.rend());
  ExpectPaletteOf(Skin(model, reversed), "children first");
}

TEST_F(BonePalette, ABranchingSkeletonListedOutOfOrderWithSharedAndMissingBonesMatches) {
  Node& model = Scene();
  Node& pelvis = Bone("Hips", &model, 1);
  Node& torso = Bone("Spine", &pelvis, 2);
  Node& skull = Bone("Head", &Bone("Neck", &torso, 3), 4);  // Neck is no bone: the path passes it
  Node& armL = Bone("ArmL", &torso, 5);
  Node& handL = Bone("HandL", &armL, 6);
  Node& armR = Bone("ArmR", &torso, 7);
  Node& handR = Bone("HandR", &armR, 8);
  Node& legL = Bone("LegL", &pelvis, 9);
  Node& footL = Bone("FootL", &legL, 10);
  Node& gone = Bone("Gone", &pelvis, 11);
  auto& r =
      Skin(model, {&handR, &skull, &footL, &gone, &torso, &armL, &handL, &pelvis, &armR, &legL, &skull});
  test.world().DestroyImmediate(gone);
  ExpectPaletteOf(r, "branching");
}

TEST_F(BonePalette, APaletteTakesTheSkeletonAsItIsNowAfterMovesReparentingAndSwaps) {
  Node& model = Scene();
  Node& pelvis = Bone("Hips", &model, 1);
  Node& torso = Bone("Spine", &pelvis, 2);
  Node& arm = Bone("Arm", &torso, 3);
  Node& hand = Bone("Hand", &arm, 4);
  auto& first = Skin(model, {&pelvis, &torso, &arm, &hand});
  Node& other = Scene();
  Node& otherHips = Bone("OtherHips", &other, 5);
  auto& second = Skin(other, {&otherHips});
  ExpectPaletteOf(first, "before");
  ExpectPaletteOf(second, "another skeleton in between");

  // As a cut leaves a character: the arm moved to the other skeleton, the hips turned, the bones
  // swapped round.
  arm.SetParent(&otherHips, false);
  pelvis.transform().SetLocalEulerAngles({0, 90, 30});
  other.transform().SetLocalScale({2, 1, 0.5f});
  first.SetBones({engine::Handle<Node>(&hand), engine::Handle<Node>(&arm), engine::Handle<Node>(&torso),
                  engine::Handle<Node>(&pelvis)});
  ExpectPaletteOf(first, "after");
  ExpectPaletteOf(second, "the other skeleton after");
}

}  // namespace
}  // namespace animation_test
