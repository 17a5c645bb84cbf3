// CPU skinning as the slicer and bounds see it: a two-bone bend, world and local space, bind poses
// taken from the bones, and meshes whose weights name bones that are missing.
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinnedMeshRenderer.h"

namespace animation_test {
namespace {

using engine::BoneWeight;
using engine::PosedMesh;
using engine::SkinnedMeshData;
using engine::SkinnedMeshRenderer;

// An arm of two bones standing up the Y axis: Upper at the renderer's origin, Lower 1 m above.
// Vertices: on the upper bone, at the elbow (shared half and half), and on the lower bone.
class TwoBoneArm : public AnimationTest {
 protected:
  // Order matters here. The mesh carries no bind poses, so they are taken from the bones as they
  // stand during setup; Lower must already be in place and both bones assigned before SetMesh.
  // Tests that bend the arm afterwards then measure against this straight pose.
  void SetUp() override {
    AnimationTest::SetUp();
    body = &test.world().CreateNode("Body");
    upper = &test.world().CreateNode("Upper", body);
    lower = &test.world().CreateNode("Lower", upper);
    lower->transform().SetLocalPosition({0, 1, 0});
    renderer = &body->AddComponent<SkinnedMeshRenderer>();
    // The position in this list is the bone index the weights use: 0 is Upper, 1 is Lower.
    renderer->SetBones({upper, lower});
    SkinnedMeshData mesh;
    // The last vertex sits 0.2 off the axis, so a turn of the lower bone shows in its height as
    // well as in its sideways position.
    mesh.vertices = {{0, 0.5f, 0}, {0, 1, 0}, {0, 1.5f, 0}, {0.2f, 2, 0}};
    mesh.normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh.boneWeights = {Only(0), Half(0, 1), Only(1), Only(1)};
    mesh.triangles = {0, 1, 2, 1, 2, 3};
    renderer->SetMesh(mesh);
  }
  // Full weight on one bone, so the vertex follows it rigidly.
  static BoneWeight Only(int bone) {
    BoneWeight w;
    w.bone0 = bone;
    w.weight0 = 1;
    return w;
  }
  // The two shares add up to 1, so the blend needs no rescaling.
  static BoneWeight Half(int a, int b) {
    BoneWeight w;
    w.bone0 = a;
    w.bone1 = b;
    w.weight0 = w.weight1 = 0.5f;
    return w;
  }
  // Uses EXPECT because a googletest ASSERT cannot be used in a function that returns a value;
  // after a failed bake the test carries on with whatever posed holds.
  PosedMesh Bake(SkinnedMeshRenderer::Space space = SkinnedMeshRenderer::Space::Local) {
    PosedMesh posed;
    EXPECT_TRUE(renderer->BakeMesh(posed, space));
    return posed;
  }

  // Plain pointers that own nothing. The missing bone test destroys the node behind lower, after
  // which that pointer must not be followed.
  engine::Node* body = nullptr;
  engine::Node* upper = nullptr;
  engine::Node* lower = nullptr;
  SkinnedMeshRenderer* renderer = nullptr;
};

// With no bone moved since setup, each bone's matrix cancels its bind pose, so every vertex must
// come back where the mesh has it.
TEST_F(TwoBoneArm, RestPoseGivesTheMeshBack) {
  ASSERT_EQ(renderer->sharedMesh()->bindPoses.size(), 2u) << "taken from the bones when the mesh had none";
  const PosedMesh posed = Bake();
  for (std::size_t v = 0; v < posed.vertices.size(); ++v)
    EXPECT_TRUE(engine::NearlyEqual(posed.vertices[v], renderer->sharedMesh()->vertices[v])) << v;
}

TEST_F(TwoBoneArm, BendingTheElbowMovesTheLowerVerticesAndHalfTheElbow) {
  // A quarter turn about Z takes +X to +Y and +Y to -X. Lower turns about its own origin, the
  // elbow, so vertex 2 goes from (0, 1.5, 0) to (-0.5, 1, 0) and vertex 3 from (0.2, 2, 0) to (-1,
  // 1.2, 0).
  const Quat bend = Quat::AngleAxis(90, {0, 0, 1});
  lower->transform().SetLocalRotation(bend);
  const PosedMesh posed = Bake();
  const Vec3 elbow{0, 1, 0};
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[0], {0, 0.5f, 0})) << "the upper bone did not move";
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[2], elbow + bend * Vec3{0, 0.5f, 0}))
      << posed.vertices[2].ToString();
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[3], elbow + bend * Vec3{0.2f, 1, 0}))
      << posed.vertices[3].ToString();
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[1], elbow)) << "on the joint both bones agree";
  EXPECT_TRUE(engine::NearlyEqual(posed.normals[2], bend * Vec3{1, 0, 0}));
  // The sum is (1, 1, 0), so the expected normal is about (0.707, 0.707, 0). A plain half and half
  // average would be only 0.707 long.
  EXPECT_TRUE(engine::NearlyEqual(posed.normals[1], (Vec3{1, 0, 0} + bend * Vec3{1, 0, 0}).Normalized()))
      << "a shared vertex's normal is the normalised blend";

  // A vertex half on each bone off the joint lands between the two rigid results.
  SkinnedMeshData mesh = *renderer->sharedMesh();
  // The copy already holds the bind poses from setup, so the bent arm is not mistaken for a new
  // rest pose.
  mesh.boneWeights[2] = Half(0, 1);
  renderer->SetSharedMesh(std::make_shared<const SkinnedMeshData>(mesh));
  const PosedMesh blended = Bake();
  const Vec3 rigidUpper{0, 1.5f, 0}, rigidLower = elbow + bend * Vec3{0, 0.5f, 0};
  // Halfway between (0, 1.5, 0) and (-0.5, 1, 0), which is (-0.25, 1.25, 0).
  EXPECT_TRUE(engine::NearlyEqual(blended.vertices[2], (rigidUpper + rigidLower) * 0.5f));
}

TEST_F(TwoBoneArm, WorldSpaceFollowsTheRendererAndBoundsCoverTheVertices) {
  // The bones are children of Body and move with it, so the local bake must not pick up this
  // movement; only the world bake may.
  body->transform().SetPosition({10, 0, 0});
  body->transform().SetRotation(Quat::AngleAxis(90, {0, 1, 0}));
  lower->transform().SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
  const PosedMesh local = Bake(SkinnedMeshRenderer::Space::Local);
  const PosedMesh world = Bake(SkinnedMeshRenderer::Space::World);
  for (std::size_t v = 0; v < local.vertices.size(); ++v)
    EXPECT_TRUE(engine::NearlyEqual(world.vertices[v], body->transform().TransformPoint(local.vertices[v])))
        << v;
  for (const Vec3& p : world.vertices) {
    EXPECT_LE(world.boundsMin.x, p.x);
    EXPECT_GE(world.boundsMax.y, p.y);
  }
  // The tip is at (-1, 1.2, 0) in local space, and turning Body about Y leaves heights unchanged.
  EXPECT_NEAR(world.boundsMax.y, 1.2f, 1e-4f) << "the bent tip is the highest point";
}

TEST_F(TwoBoneArm, MissingBonesAreDroppedWithoutLosingTheVertex) {
  SkinnedMeshData mesh = *renderer->sharedMesh();
  mesh.boneWeights[0].bone1 = 7;  // no such bone: its share is dropped and the rest renormalised
  mesh.boneWeights[0].weight1 = 0.5f;
  // Bone 0's half share has to grow back to 1. Left at 0.5 it would pull the vertex halfway to the
  // origin, to (0, 0.25, 0).
  mesh.boneWeights[0].weight0 = 0.5f;
  renderer->SetSharedMesh(std::make_shared<const SkinnedMeshData>(mesh));
  // Bent before it is destroyed, so a stale pose of Lower would show: vertex 2 would land at
  // (-0.5, 1, 0) instead of staying put.
  lower->transform().SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
  test.world().DestroyImmediate(*lower);  // the cut took the lower bone away
  const PosedMesh posed = Bake();
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[0], {0, 0.5f, 0}));
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[1], {0, 1, 0})) << "only the upper bone is left";
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[2], {0, 1.5f, 0}))
      << "no bone left: stays where the mesh has it";
  EXPECT_EQ(WarningsWith({"SkinnedMeshRenderer on 'Body'", "vertex 0", "bone 7"}), 1);
  EXPECT_EQ(WarningsWith({"SkinnedMeshRenderer on 'Body'", "bone 1 is missing"}), 1);
  // A second bake with the same mesh and the same missing bone must add no further warning.
  Bake();
  EXPECT_EQ(WarningsWith({"bone 7"}), 1) << "reported once, not every bake";
}

TEST_F(TwoBoneArm, AnimatorDrivesTheSkin) {
  auto& armAnimator = body->AddComponent<engine::Animator>();
  AnimationClip bendClip;
  bendClip.name = "Bend";
  bendClip.length = 1;
  // The curve says just "Lower" although that node sits below Upper, so the bone has to be found
  // by name deeper in the tree.
  bendClip.curves.push_back({"Lower", {{0, Quat::Identity()}, {1, Quat::AngleAxis(90, {0, 0, 1})}}, {}});
  armAnimator.SetController(AnimatorController{{}, {{"Base", 1, "", {{"Bend", bendClip, 1}}, {}}}});
  // Starts at the end of the clip, on the 90 degree key; the frame that follows lets the animator
  // write the pose before the bake reads it.
  armAnimator.Play("Bend", 0, 1.0f);
  Frames(1);
  const PosedMesh posed = Bake();
  EXPECT_TRUE(engine::NearlyEqual(posed.vertices[2],
                                  Vec3{0, 1, 0} + Quat::AngleAxis(90, {0, 0, 1}) * Vec3{0, 0.5f, 0}));
}

TEST(SkeletonLookup, FindsBonesByNameOrPath) {
  engine::Node root("Root");
  auto& a = root.AddChild(std::make_unique<engine::Node>("A"));
  auto& b = a.AddChild(std::make_unique<engine::Node>("Hand"));
  auto& c = root.AddChild(std::make_unique<engine::Node>("C"));
  auto& d = c.AddChild(std::make_unique<engine::Node>("Hand"));
  EXPECT_EQ(engine::Skeleton::FindBone(root, "Hand"), &b) << "depth-first, first match";
  // A path starts below the root, so it leaves out the root's own name; here it picks the second
  // Hand, which the bare name cannot reach.
  EXPECT_EQ(engine::Skeleton::FindBone(root, "C/Hand"), &d);
  EXPECT_EQ(engine::Skeleton::FindBone(root, "Root"), &root);
  EXPECT_EQ(engine::Skeleton::FindBone(root, "Foot"), nullptr);
  const auto bones = engine::Skeleton::CollectBones(root);
  ASSERT_EQ(bones.size(), 5u);
  // Parents come before their children: Root, A, A's Hand, C, C's Hand, so index 2 is the first
  // Hand and index 3 is C.
  EXPECT_EQ(bones[2].Get(), &b);
  EXPECT_EQ(bones[3].Get(), &c);
}

}  // namespace
}  // namespace animation_test
