// The characters: skin data is sound and bound to the right bones, the skeleton is the ragdoll's
// and carries it, bodies stand on the ground at their height, the clips stay within what joints
// can do, and the difficulty colours stay apart for colour-blind players.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "MeshChecks.h"
#include "artkit/Character.h"
#include "artkit/CharacterClips.h"
#include "artkit/Palette.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Mat4.h"
#include "engine/core/Node.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"

namespace artkit_test {
namespace {

using artkit::Character;
using artkit::CharacterClips;
using artkit::CharacterKind;
using engine::Node;
using engine::Quat;
namespace hr = engine::humanoid;

// Puts the four kinds in this array through the same geometry and skeleton checks, reading their
// static data from Character and building rigs with BuildSkeleton. The rest positions tie these
// together: a built rig must have its bones at them, and the bind poses must cancel them. The clip
// tests play nothing; they read the keys straight from the curves and use a rig only to look bones
// up by name. The palette test stands apart: each colour goes through Simulate, then Lab, and the
// results are compared by distance. No test depends on another having run first.
const CharacterKind kKinds[] = {CharacterKind::Humanoid, CharacterKind::Brute, CharacterKind::Runner,
                                CharacterKind::Boss};

// The enum value is the index, so this list must keep the enumerators' order and gain an entry
// with every new kind.
std::string NameOf(CharacterKind kind) {
  static const char* const names[] = {"Humanoid", "Brute", "Runner", "Boss"};
  return names[static_cast<int>(kind)];
}

TEST(CharacterTest, SkinDataIsSoundWeightsSumToOneAndMeshesAreClosed) {
  for (CharacterKind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    const auto& parts = Character::PartsOf(kind);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts.front().name, "Body");
    // Collected over all parts of the character, so a bone counts as used whichever part follows
    // it.
    std::vector<bool> used(artkit::bones::kBoneCount, false);
    for (const auto& part : parts) {
      SCOPED_TRACE(std::string(part.name));
      const engine::SkinnedMeshData& m = *part.mesh;
      const auto problems = m.Problems(artkit::bones::kBoneCount);
      EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
      EXPECT_EQ(m.bindPoses.size(), static_cast<std::size_t>(artkit::bones::kBoneCount));
      for (const engine::BoneWeight& w : m.boneWeights) {
        // Skinning blends bone transforms by these weights. With a sum of 0.9, even an unmoved
        // pose would pull the vertex a tenth of the way to the origin.
        EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.0f, 1e-5f);
        // A slot with zero weight may hold any bone index without moving anything, so only
        // positive weights mark a bone as used.
        for (int s = 0; s < 4; ++s)
          if (w.weight(s) > 0) used[w.bone(s)] = true;
      }
      // These checks need each other. A closed mesh turned inside out still balances its edges,
      // and its normals can still match its winding; only the sign of the volume shows it. That
      // sign in turn means something only when the surface is closed.
      EXPECT_EQ(UnbalancedEdges(m.vertices, m.triangles), 0);
      EXPECT_GT(SignedVolume(m.vertices, m.triangles), 0.0f);
      EXPECT_EQ(BadNormals(m.vertices, m.normals, m.triangles), 0);
    }
    // Every bone moves something: a bone nothing follows would leave a limb behind.
    for (int b = 0; b < artkit::bones::kBoneCount; ++b) EXPECT_TRUE(used[b]) << Character::BoneNames()[b];
  }
}

TEST(CharacterTest, BodiesStandOnTheGroundAtTheirHeightAndFaceForwards) {
  for (CharacterKind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    // The starting values lie far outside any body, so the first vertex replaces both.
    float lowest = 1e9f, highest = -1e9f, sumZ = 0;
    std::size_t count = 0;
    for (const auto& part : Character::PartsOf(kind))
      for (const Vec3& v : part.mesh->vertices) {
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
        sumZ += v.z;
        ++count;
      }
    EXPECT_NEAR(lowest, 0.0f, 0.02f);
    // The top may sit a little under the nominal height or up to a quarter over it: for a height
    // of 2 it must lie between 1.9 and 2.5.
    EXPECT_GT(highest, Character::Height(kind) * 0.95f);
    EXPECT_LT(highest, Character::Height(kind) * 1.25f);
    // This is a plain mean over vertices, not weighted by area. Without vertices it would be 0/0,
    // a NaN, and the check would fail rather than pass.
    EXPECT_GT(sumZ / static_cast<float>(count), 0.0f);  // feet, face and eyes stick out at the front
  }
}

TEST(CharacterTest, SkeletonIsTheRagdollsWithHandsFeetAndSocket) {
  for (CharacterKind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    // The reference is built at the kind's own height, because bone offsets depend on it and are
    // compared directly below.
    engine::HumanoidRagdollOptions options;
    options.height = Character::Height(kind);
    const std::unique_ptr<Node> reference = engine::BuildHumanoidRagdoll(options);
    // Both variants must have the same bones in the same places; only the physics components may
    // differ.
    for (bool withRagdoll : {false, true}) {
      const std::unique_ptr<Node> rig = Character::BuildSkeleton(kind, withRagdoll);
      const auto rest = Character::RestPositions(kind);
      for (std::size_t i = 0; i < Character::BoneNames().size(); ++i) {
        const std::string_view name = Character::BoneNames()[i];
        Node* bone = engine::Skeleton::FindBone(*rig, name);
        ASSERT_NE(bone, nullptr) << name;
        EXPECT_TRUE(engine::NearlyEqual(bone->transform().position(), rest[i])) << name;
        // Bones that the reference lacks skip this comparison; the parent checks after the loop
        // cover a hand, a foot and the weapon socket.
        if (Node* same = engine::Skeleton::FindBone(*reference, name)) {
          EXPECT_TRUE(
              engine::NearlyEqual(bone->transform().localPosition(), same->transform().localPosition()))
              << name;
          // A bone directly under the reference's root has no parent bone to compare, and the two
          // roots need not share a name.
          if (same->parent() != reference.get()) {
            EXPECT_EQ(bone->parent()->name(), same->parent()->name()) << name;
          }
        }
      }
      EXPECT_EQ(engine::Skeleton::FindBone(*rig, artkit::bones::kLeftHand)->parent()->name(),
                hr::kLeftLowerArm);
      EXPECT_EQ(engine::Skeleton::FindBone(*rig, artkit::bones::kRightFoot)->parent()->name(),
                hr::kRightLowerLeg);
      EXPECT_EQ(engine::Skeleton::FindBone(*rig, artkit::bones::kWeaponSocket)->parent()->name(),
                artkit::bones::kRightHand);
      auto* ragdoll = rig->GetComponent<engine::Ragdoll>();
      if (withRagdoll) {
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_EQ(ragdoll->bodies().size(), static_cast<std::size_t>(hr::kBodyCount));
        // The ragdoll comes with the rig but must not be simulating when BuildSkeleton returns.
        EXPECT_FALSE(ragdoll->simulated());
      } else {
        EXPECT_EQ(ragdoll, nullptr);
        // Leaving out the Ragdoll component is not enough: no rigid body may remain on the bones
        // either.
        EXPECT_TRUE(rig->GetComponentsInChildren<engine::Rigidbody>(true).empty());
      }
    }
  }
}

TEST(CharacterTest, BindPosesUndoTheRestPose) {
  for (CharacterKind kind : kKinds) {
    const auto rest = Character::RestPositions(kind);
    // Only the first part is checked, which the skin test requires to be the body.
    const auto& poses = Character::PartsOf(kind).front().mesh->bindPoses;
    // A bind pose takes a point into its bone's own space, where the bone sits at the origin: one
    // resting at (0, 1, 0) must come out as (0, 0, 0). This proves the position only, since a
    // rotation about the bone would give zero as well.
    for (std::size_t i = 0; i < rest.size(); ++i)
      EXPECT_TRUE(engine::NearlyEqual(poses[i].MultiplyPoint3x4(rest[i]), Vec3{}))
          << Character::BoneNames()[i];
  }
}

// How far each bone may turn away from rest in any clip (degrees), and which way elbows and knees
// fold: forearms forwards (towards +Z), shins backwards.
TEST(CharacterClipsTest, ClipsNameRealBonesAndStayWithinJointLimits) {
  // Keyed by the bone name a curve carries. A clip that animates a further bone needs an entry
  // here first, or the test stops at the lookup below.
  const std::map<std::string, float> limit{
      {"Hips", 95},          {"Spine", 45},          {"Chest", 30},         {"Head", 50},
      {"LeftUpperArm", 170}, {"RightUpperArm", 170}, {"LeftLowerArm", 145}, {"RightLowerArm", 145},
      {"LeftUpperLeg", 110}, {"RightUpperLeg", 110}, {"LeftLowerLeg", 140}, {"RightLowerLeg", 140},
      {"LeftHand", 60},      {"RightHand", 60},      {"LeftFoot", 45},      {"RightFoot", 45}};
  const std::vector<engine::AnimationClip> clips{
      CharacterClips::Idle(),   CharacterClips::Run(),     CharacterClips::Spin(),
      CharacterClips::Strike(), CharacterClips::Stagger(), CharacterClips::Dying(CharacterKind::Boss),
      CharacterClips::Victory()};
  // One rig serves all clips, the boss's included, because it is used only to find bones by name.
  const std::unique_ptr<Node> rig = Character::BuildSkeleton(CharacterKind::Humanoid, false);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.name);
    EXPECT_GT(clip.length, 0.0f);
    EXPECT_FALSE(clip.curves.empty());
    for (const auto& curve : clip.curves) {
      SCOPED_TRACE(curve.bone);
      EXPECT_NE(engine::Skeleton::FindBone(*rig, curve.bone), nullptr);
      // Must be an ASSERT: limit.at() below would throw for a name that is not in the map.
      ASSERT_TRUE(limit.count(curve.bone));
      // Starting below zero lets the first key sit at time 0. After that times must strictly rise,
      // so keys at 0, 0.2 and 0.2 fail.
      float previous = -1;
      for (const auto& key : curve.rotations) {
        EXPECT_GE(key.time, 0.0f);
        EXPECT_LE(key.time, clip.length);
        EXPECT_GT(key.time, previous);
        previous = key.time;
        // Measures the whole turn away from no rotation, whatever its axis; the small margin
        // absorbs rounding.
        EXPECT_LE(engine::Angle(key.value, Quat::Identity()), limit.at(curve.bone) + 0.01f);
        // A limb hanging straight down, turned by the key. A 90 degree fold forwards gives z = 1,
        // and one backwards gives z = -1. The 0.05 margin below lets a joint go about 3 degrees
        // the wrong way.
        const Vec3 limb = key.value * Vec3{0, -1, 0};
        if (curve.bone.find("LowerArm") != std::string::npos) {
          EXPECT_GT(limb.z, -0.05f) << "elbow bends backwards";
        }
        if (curve.bone.find("LowerLeg") != std::string::npos) {
          EXPECT_LT(limb.z, 0.05f) << "knee bends forwards";
        }
      }
    }
    if (clip.loop) {  // a loop that does not end where it starts jerks once per cycle
      // A curve with a single key passes, as its first and last key are the same.
      for (const auto& curve : clip.curves)
        EXPECT_LT(engine::Angle(curve.rotations.front().value, curve.rotations.back().value), 0.5f)
            << curve.bone;
    }
  }
}

TEST(CharacterClipsTest, ControllersOfferTheParametersAndStatesTheGameUses) {
  // Parameters and the first layer's states go into one list, so a single search covers both kinds
  // of name. A controller without layers makes at(0) throw.
  auto names = [](const engine::AnimatorController& c) {
    std::vector<std::string> out;
    for (const auto& p : c.parameters) out.push_back(p.name);
    for (const auto& s : c.layers.at(0).states) out.push_back(s.name);
    return out;
  };
  const auto player = names(CharacterClips::PlayerController());
  for (const char* n : {"Velocity", "Spinning", "HoldTwoHands", "Dying", "Idle", "Run"})
    EXPECT_NE(std::find(player.begin(), player.end(), n), player.end()) << n;
  const auto enemy = names(CharacterClips::EnemyController(CharacterKind::Brute));
  for (const char* n : {"Velocity", "IsHitting", "HitForge", "Hit", "EnemyVictory", "Strike", "Run"})
    EXPECT_NE(std::find(enemy.begin(), enemy.end(), n), enemy.end()) << n;
}

// Colour-vision deficiency simulation (Machado, Oliveira and Fernandes 2009, severity 1) on
// linear RGB, then CIELAB distance.
Vec3 Simulate(engine::Color c, const float m[3][3]) {
  // The matrices have negative entries, so results can leave the 0 to 1 range: pure blue under
  // deuteranopia gives a red of -0.228, which becomes 0.
  auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {clamp(m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b),
          clamp(m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b),
          clamp(m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b)};
}
// Expects linear RGB, not sRGB. It goes to XYZ, is divided by the white point, and comes back with
// lightness in x and the two colour axes in y and z. White gives f = 1 and so a lightness of 100;
// black gives f = 16/116 and so 0.
Vec3 Lab(Vec3 rgb) {
  const float x = (0.4124f * rgb.x + 0.3576f * rgb.y + 0.1805f * rgb.z) / 0.95047f;
  const float y = 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z;
  const float z = (0.0193f * rgb.x + 0.1192f * rgb.y + 0.9505f * rgb.z) / 1.08883f;
  // The cube root is too steep near zero, so a straight line replaces it there. Both give about
  // 0.207 at the threshold, so there is no jump.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(PaletteTest, DifficultyColoursStayApartForColourBlindPlayers) {
  // The identity matrix sends normal vision down the same path as the other two.
  const float none[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float deuteranopia[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                    {0.280085f, 0.672501f, 0.047413f},
                                    {-0.011820f, 0.042940f, 0.968881f}};
  const float protanopia[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                  {0.114503f, 0.786281f, 0.099216f},
                                  {-0.003882f, -0.048116f, 1.051998f}};
  const std::pair<const char*, const float(*)[3]> visions[] = {
      {"normal", none}, {"deuteranopia", deuteranopia}, {"protanopia", protanopia}};
  // Starting b at a + 1 visits each pair once and never compares a colour with itself; four
  // difficulties would make six pairs per vision.
  for (const auto& [name, matrix] : visions)
    for (int a = 0; a < artkit::palette::kDifficultyCount; ++a)
      for (int b = a + 1; b < artkit::palette::kDifficultyCount; ++b) {
        const float d = Distance(Lab(Simulate(artkit::palette::Difficulty(a), matrix)),
                                 Lab(Simulate(artkit::palette::Difficulty(b), matrix)));
        EXPECT_GT(d, 30.0f) << name << ": difficulties " << a << " and " << b;
      }
  // Lightness alone orders them apart too (for greyscale and the strongest deficiencies).
  std::vector<float> lightness;
  for (int d = 0; d < artkit::palette::kDifficultyCount; ++d)
    lightness.push_back(Lab(Simulate(artkit::palette::Difficulty(d), none)).x);
  // Once sorted, checking neighbours covers every pair: for 20, 45 and 60 the gaps are 25 and 15,
  // and the outer two lie further apart still. Lightness need not follow the order of difficulty.
  std::sort(lightness.begin(), lightness.end());
  for (std::size_t i = 1; i < lightness.size(); ++i) EXPECT_GT(lightness[i] - lightness[i - 1], 10.0f);
  // The documented sRGB values round-trip through the linear colours materials hold.
  const engine::Color back = artkit::palette::ToSrgb(artkit::palette::Difficulty(2));
  // The tolerance is just over half an 8-bit step: 212.5 would pass and 212 would not.
  EXPECT_NEAR(back.r * 255, 213, 0.6f);
  EXPECT_NEAR(back.g * 255, 94, 0.6f);
}

}  // namespace
}  // namespace artkit_test
