// ArtModel in a running world: builds once (copies never build twice), shares meshes and
// materials, wires the animator, attaches the hammer to the hand, reports unknown names, and the
// skinned bodies follow their bones as clips play.
#include <gtest/gtest.h>

#include <algorithm>

#include "artkit/ArtKitTypes.h"
#include "artkit/ArtModel.h"
#include "artkit/Character.h"
#include "artkit/MaterialLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflection.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "support/TestEngine.h"

namespace artkit_test {
namespace {

using artkit::ArtModel;
using engine::Node;
using engine::Vec3;

// Each test gets its own world and a list of the messages logged at Warning level or above. Tests
// fill an ArtModel's fields on a detached node, hand the node to the world and then look at what
// was built under it. Warnings are read by index, so a test that provokes several depends on the
// order in which they were logged.
class ArtModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = engine::Log::AddSink([this](const engine::LogEntry& e) {
      if (e.level >= engine::LogLevel::Warning) warnings.push_back(e.message);
    });
  }

  // The fields are set while the node is still detached, because the model is built as Adopt
  // brings it into the world. With step false the caller gets the model built but with no frame
  // run yet.
  Node& Place(std::string model, int difficulty = -1, bool ragdoll = false, Node* parent = nullptr,
              bool step = true) {
    // The name is taken from model before the string is moved away two lines below. Place("Forje")
    // therefore yields a node called "ForjeModel", the name the warning tests search for.
    auto tree = std::make_unique<Node>(model + "Model");
    auto& art = tree->AddComponent<ArtModel>();
    art.model = std::move(model);
    art.difficulty = difficulty;
    art.ragdoll = ragdoll;
    Node& placed = engine.world().Adopt(std::move(tree), parent);
    if (step) engine.Step();
    return placed;
  }

  // Counts direct children only, so a model built twice shows up as 2, which a lookup by name
  // would not reveal.
  static int ArtChildren(const Node& n) {
    return static_cast<int>(std::count_if(n.children().begin(), n.children().end(),
                                          [](const auto& c) { return c->name() == ArtModel::kArtNodeName; }));
  }

  testing_support::TestEngine engine;
  std::vector<std::string> warnings;
  // Declared last and so destroyed first, while the warnings vector its callback writes to still
  // exists.
  engine::Subscription sink;
};

TEST_F(ArtModelTest, EveryModelBuildsSomethingToShow) {
  // The names come from ArtModel itself, so a newly added model is covered without touching this
  // test. All of them stay in one world, and the check for warnings after the loop covers the
  // whole set.
  for (std::string_view name : ArtModel::ModelNames()) {
    SCOPED_TRACE(std::string(name));
    Node& n = Place(std::string(name));
    // Must stop the test on failure, since the next line dereferences the result of Find.
    ASSERT_EQ(ArtChildren(n), 1);
    const Node& art = *n.Find(ArtModel::kArtNodeName);
    const auto meshes = art.GetComponentsInChildren<engine::MeshRenderer>(true);
    const auto skins = art.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    const auto particles = art.GetComponentsInChildren<engine::ParticleSystem>(true);
    // One kind of renderer is enough: a model may consist of particles alone.
    EXPECT_GT(meshes.size() + skins.size() + particles.size(), 0u);
    for (auto* m : meshes) {
      EXPECT_NE(m->mesh(), nullptr);
      EXPECT_NE(m->sharedMaterial(), nullptr);
    }
    // Works in both directions: a character without an animator fails, and so does a plain model
    // that has one.
    EXPECT_EQ(ArtModel::IsCharacter(name), n.GetComponent<engine::Animator>() != nullptr);
  }
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ArtModelTest, TreesAndRocksAreSolidUnlessToldOtherwise) {
  struct Case {
    const char* model;
    bool solid;
  };
  const Case cases[] = {{"Tree", true}, {"Rock", true}, {"Rock", false}, {"Coin", true}};
  float x = 0;
  for (const Case& c : cases) {
    auto tree = std::make_unique<Node>(std::string(c.model));
    auto& art = tree->AddComponent<ArtModel>();
    art.model = c.model;
    art.solid = c.solid;
    // Each case stands 10 units from the last, at x = 0, 10, 20 and 30, so a ray aimed at one
    // model does not meet a neighbour left in the world.
    tree->transform().SetPosition({x, 0, 0});
    engine.world().Adopt(std::move(tree));
    engine.Step();
    const bool expectHit =
        c.solid && std::string_view(c.model) != "Coin";  // coins are picked up, not stood on
    // The ray starts at height 20 and runs 40 down, so it reaches y = -20 and passes through the
    // whole model. Only the first two cases, the solid tree and the solid rock, may stop it.
    auto hit = engine::Physics::Raycast({x, 20, 0.05f}, {0, -1, 0}, 40);
    EXPECT_EQ(hit.has_value(), expectHit) << c.model << (c.solid ? " solid" : " not solid");
    if (hit) {
      EXPECT_GT(hit->point.y, 0.1f) << c.model << " is hit on its top, not at the ground";
    }
    x += 10;
  }
}

TEST_F(ArtModelTest, UnknownNamesAreReportedWithTheValidOnes) {
  Node& n = Place("Forje");
  EXPECT_EQ(ArtChildren(n), 0);
  // Exactly one warning, even though a frame has run after the failed build. The assertion also
  // guards the indexing below.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'Forje'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("ForjeModel"), std::string::npos) << "names the node: " << warnings[0];
  EXPECT_NE(warnings[0].find("Forge, Hammer, Ground"), std::string::npos) << warnings[0];
}

TEST_F(ArtModelTest, OutOfRangeSettingsAreReportedAndClamped) {
  Node& enemy = Place("Humanoid", 9);
  // The clamped value is written back to the component, so 9 reads as 3 afterwards.
  EXPECT_EQ(enemy.GetComponent<ArtModel>()->difficulty, 3);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("difficulty 9"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("HumanoidModel"), std::string::npos) << warnings[0];
  // A clamped enemy must still get the enemy's controller; HitForge is a parameter of that one.
  EXPECT_TRUE(
      enemy.GetComponent<engine::Animator>()->HasParameter(engine::Animator::StringToHash("HitForge")));

  auto tree = std::make_unique<Node>("OddTree");
  auto& art = tree->AddComponent<ArtModel>();
  art.model = "Tree";
  art.variant = -4;
  // No step follows, so both the single Art child and the warning must already exist when Adopt
  // returns.
  Node& n = engine.world().Adopt(std::move(tree));
  EXPECT_EQ(ArtChildren(n), 1);
  // The difficulty warning is still in the list, so the one about the variant is at index 1.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("variant -4"), std::string::npos) << warnings[1];
}

TEST_F(ArtModelTest, CopiesKeepOneSetOfChildrenAndTheirOwnBones) {
  Node& original = Place("Brute", 2, true);
  // The original is already built when it is copied, so the copy arrives with an Art child.
  // Building again would give it two, and the copy of the copy would show any such growth once
  // more.
  Node& copy = engine.world().Instantiate(original);
  engine.Step();
  Node& copyOfCopy = engine.world().Instantiate(copy);
  engine.Step();
  for (Node* n : {&original, &copy, &copyOfCopy}) {
    SCOPED_TRACE(n->name());
    EXPECT_EQ(ArtChildren(*n), 1);
    auto* model = n->GetComponent<ArtModel>();
    EXPECT_EQ(model->Renderers().size(), artkit::Character::PartsOf(artkit::CharacterKind::Brute).size());
    EXPECT_EQ(model->RagdollBodies().size(), 11u);
    for (auto* r : model->Renderers())
      for (const auto& bone : r->bones()) {
        ASSERT_NE(bone.Get(), nullptr);
        // A bone reference carried over unchanged would still point into the original, and the
        // copy's skin would move with the wrong skeleton.
        EXPECT_TRUE(bone->IsChildOf(*n)) << "a copy's body must follow its own skeleton";
      }
  }
  // One mesh and one material per kind and part, however many are placed.
  auto* a = original.GetComponent<ArtModel>()->BodyRenderer();
  auto* b = copy.GetComponent<ArtModel>()->BodyRenderer();
  EXPECT_EQ(a->sharedMesh().get(), b->sharedMesh().get());
  EXPECT_EQ(original.GetComponent<ArtModel>()->Renderers().size(),
            copy.GetComponent<ArtModel>()->Renderers().size());
}

TEST_F(ArtModelTest, CharactersGetTheControllerAndClothingOfTheirRole) {
  // The two differ only in difficulty: the default -1 gives the player's role, 1 an enemy's.
  Node& player = Place("Humanoid");
  Node& enemy = Place("Humanoid", 1);
  auto* playerAnimator = player.GetComponent<engine::Animator>();
  auto* enemyAnimator = enemy.GetComponent<engine::Animator>();
  EXPECT_TRUE(playerAnimator->HasParameter(engine::Animator::StringToHash("Spinning")));
  EXPECT_TRUE(enemyAnimator->HasParameter(engine::Animator::StringToHash("HitForge")));

  playerAnimator->SetBool("Spinning", true);
  engine.Frames(30);
  EXPECT_EQ(playerAnimator->GetCurrentStateInfo().name, "HoldTwoHands");
  enemyAnimator->SetFloat("Velocity", 3.0f);
  engine.Frames(30);
  EXPECT_EQ(enemyAnimator->GetCurrentStateInfo().name, "Run");
  // Fired while Velocity is still 3, so the strike has to take over from the running state.
  enemyAnimator->SetTrigger("HitForge");
  engine.Frames(20);
  EXPECT_EQ(enemyAnimator->GetCurrentStateInfo().name, "Strike");

  if constexpr (requires(engine::SkinnedMeshRenderer & r) { r.sharedMaterial(); }) {
    EXPECT_EQ(enemy.GetComponent<ArtModel>()->BodyRenderer()->sharedMaterial(),
              artkit::MaterialLibrary::Difficulty(1));
    EXPECT_NE(player.GetComponent<ArtModel>()->BodyRenderer()->sharedMaterial(),
              artkit::MaterialLibrary::Difficulty(1));
  }
}

TEST_F(ArtModelTest, SkinnedBodyFollowsItsBonesAsClipsPlay) {
  Node& player = Place("Humanoid", -1, false, nullptr, false);      // built, not yet animated
  auto* skin = player.GetComponent<ArtModel>()->Renderers().at(1);  // Skin: hands and head
  engine::PosedMesh rest, spinning;
  // Baked in local space, because the result is compared directly with the vertices stored in the
  // shared mesh.
  ASSERT_TRUE(skin->BakeMesh(rest, engine::SkinnedMeshRenderer::Space::Local));
  const auto& data = *skin->sharedMesh();
  // Every 17th vertex is sampled, which spreads the check over the mesh at little cost.
  for (std::size_t i = 0; i < data.vertices.size(); i += 17)
    EXPECT_TRUE(engine::NearlyEqual(rest.vertices[i], data.vertices[i], 1e-3f))
        << "rest pose must not move the mesh";
  player.GetComponent<engine::Animator>()->SetBool("Spinning", true);
  engine.Frames(40);
  ASSERT_TRUE(skin->BakeMesh(spinning, engine::SkinnedMeshRenderer::Space::Local));
  // Arms reach forwards in the spin pose: the hands are well in front of the chest.
  EXPECT_GT(spinning.boundsMax.z, rest.boundsMax.z + 0.3f);
}

TEST_F(ArtModelTest, HammerHangsInTheHandAndSweepsFarOutWhileSpinning) {
  Node& player = Place("Humanoid");
  auto hammerTree = std::make_unique<Node>("Hammer");
  auto& hammer = hammerTree->AddComponent<ArtModel>();
  hammer.model = "Hammer";
  hammer.attachToBone = std::string(artkit::bones::kWeaponSocket);
  Node& hammerNode = engine.world().Adopt(std::move(hammerTree), &player);
  // The hammer is adopted under the player's own node; by the end of this frame it must have moved
  // under the socket bone.
  engine.Step();
  ASSERT_NE(hammerNode.parent(), nullptr);
  EXPECT_EQ(hammerNode.parent()->name(), artkit::bones::kWeaponSocket);
  EXPECT_TRUE(warnings.empty());

  // The game's three held poses (local turns of the weapon), with the clip that goes with each.
  struct Pose {
    const char* name;
    Vec3 euler;
    bool spinning;
  };
  for (const Pose& pose : {Pose{"idle", {0, 0, 40}, false}, Pose{"running", {30, -20, 90}, false},
                           Pose{"spinning", {-30, 90, 0}, true}}) {
    SCOPED_TRACE(pose.name);
    // The hammer's parent is now the socket, so these angles are relative to the hand and the
    // clip's motion comes on top.
    hammerNode.transform().SetLocalEulerAngles(pose.euler);
    player.GetComponent<engine::Animator>()->SetBool("Spinning", pose.spinning);
    engine.Frames(40);
    const Vec3 head = hammerNode.transform().TransformPoint({0, 1.4f, 0});
    EXPECT_GT(head.y, 0.3f) << "the head must not sink into the ground: " << head.ToString();
    // Horizontal distance from the world's vertical axis, which is the distance from the body only
    // because the player stands at the origin. A head at x = 0.3, z = 0.4 gives 0.5: enough to
    // clear the body, too little for a spin.
    const float out = std::sqrt(head.x * head.x + head.z * head.z);
    EXPECT_GT(out, 0.35f) << "the head must clear the body: " << head.ToString();
    if (pose.spinning) {
      EXPECT_GT(out, 1.2f) << "a spin sweeps the head far out: " << head.ToString();
    }
  }

  // The copied hammer still has attachToBone set although it already hangs in the copied socket,
  // so attaching must not add or lose one.
  Node& copy = engine.world().Instantiate(player);
  engine.Step();
  Node* socket = copy.GetComponent<ArtModel>()->Bone(artkit::bones::kWeaponSocket);
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->childCount(), 1u) << "a copy holds one hammer";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ArtModelTest, MisplacedAttachmentIsReported) {
  auto tree = std::make_unique<Node>("LooseHammer");
  auto& hammer = tree->AddComponent<ArtModel>();
  hammer.model = "Hammer";
  hammer.attachToBone = "RightHand";
  Node& n = engine.world().Adopt(std::move(tree));
  engine.Step();
  // With no character above it the hammer stays where it was placed, at the top level.
  EXPECT_EQ(n.parent(), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("LooseHammer"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("RightHand"), std::string::npos) << warnings[0];
}

TEST_F(ArtModelTest, ContentFindsTheComponentAndItsAuthoredFields) {
  // Registration comes first, since the lookup by name below depends on it.
  artkit::RegisterArtKitTypes();
  const rttr::type t = engine::reflection::Registry::FindType("ArtModel");
  ASSERT_TRUE(t.is_valid());
  EXPECT_EQ(engine::reflection::Registry::ModuleOf(t), "Engine.ArtKit");
  // Content refers to these fields by their text names, so renaming one in the registration breaks
  // authored data without a compile error.
  for (const char* field : {"model", "variant", "difficulty", "ragdoll", "withHammer", "attachToBone"})
    EXPECT_TRUE(t.get_property(field).is_valid()) << field;
}

TEST_F(ArtModelTest, TheWhirlwindsSwirlAndGroundFieldShowOnlyWhileItsWhirlPlays) {
  // The game starts and stops only the whirl; an idle player must not stand in a swirl.
  Node& w = Place("Whirlwind");
  Node* whirlNode = w.Find("Art/WhirlwindParticles");
  Node* swirl = w.Find("Art/Swirl");
  Node* field = w.Find("Art/WhiteField");
  ASSERT_TRUE(whirlNode && swirl && field);
  auto* whirl = whirlNode->GetComponent<engine::ParticleSystem>();
  auto* ground = field->GetComponent<engine::ParticleSystem>();
  // Reads the renderer afresh at each call, so the same check serves before, during and after the
  // whirl.
  auto shown = [&] { return swirl->GetComponent<engine::MeshRenderer>()->enabled(); };
  EXPECT_FALSE(shown());
  EXPECT_FALSE(ground->isPlaying());
  whirl->Play();
  engine.Step();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(ground->isPlaying()) << "in the same frame as the whirl";
  whirl->Stop();
  // Stopping has to take effect within one step too, for the swirl and the ground field alike.
  engine.Step();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(ground->isPlaying());
}

}  // namespace
}  // namespace artkit_test
