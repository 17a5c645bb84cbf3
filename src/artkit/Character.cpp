#include "artkit/Character.h"

#include <array>
#include <map>

#include "artkit/MeshBuilder.h"
#include "engine/core/Mat4.h"
#include "engine/core/Node.h"
#include "engine/physics/HumanoidRagdoll.h"

namespace artkit {
namespace {

using engine::Node;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace hr = engine::humanoid;

// clang-format off
// Indices into BoneNames.
enum Bone : int {
  kHips, kSpine, kChest, kHead,
  kLUpperArm, kLLowerArm, kLHand,
  kRUpperArm, kRLowerArm, kRHand,
  kLUpperLeg, kLLowerLeg, kLFoot,
  kRUpperLeg, kRLowerLeg, kRFoot,
};

constexpr std::array<std::string_view, bones::kBoneCount> kNames{
    hr::kHips, hr::kSpine, hr::kChest, hr::kHead,
    hr::kLeftUpperArm, hr::kLeftLowerArm, bones::kLeftHand,
    hr::kRightUpperArm, hr::kRightLowerArm, bones::kRightHand,
    hr::kLeftUpperLeg, hr::kLeftLowerLeg, bones::kLeftFoot,
    hr::kRightUpperLeg, hr::kRightLowerLeg, bones::kRightFoot,
};
// Parent of each bone (-1: the rig root) and its offset from the parent for a 1.8 m body. The
// first eleven are the ragdoll's own measurements (HumanoidRagdoll.cpp); they must stay equal.
constexpr std::array<int, bones::kBoneCount> kParents{-1, kHips, kSpine, kChest,
                                                      kChest, kLUpperArm, kLLowerArm,
                                                      kChest, kRUpperArm, kRLowerArm,
                                                      kHips, kLUpperLeg, kLLowerLeg,
                                                      kHips, kRUpperLeg, kRLowerLeg};
constexpr std::array<Vec3, bones::kBoneCount> kOffsets{
    Vec3{0, 1.0f, 0},     Vec3{0, 0.1f, 0},    Vec3{0, 0.2f, 0},  Vec3{0, 0.22f, 0},
    Vec3{-0.25f, 0.15f, 0}, Vec3{0, -0.29f, 0}, Vec3{0, -0.27f, 0},
    Vec3{0.25f, 0.15f, 0},  Vec3{0, -0.29f, 0}, Vec3{0, -0.27f, 0},
    Vec3{-0.1f, -0.06f, 0}, Vec3{0, -0.42f, 0}, Vec3{0, -0.44f, 0},
    Vec3{0.1f, -0.06f, 0},  Vec3{0, -0.42f, 0}, Vec3{0, -0.44f, 0},
};
// clang-format on
// Where the grip of a held weapon sits below the wrist, and the socket's rest turn, found by
// posing the hammer in the player's clips with the weapon's three held turns: raised over the
// right shoulder when idle, sloping back over it when running, and 1.4 m out to the side at chest
// height while spinning.
constexpr Vec3 kSocketOffset{0, -0.08f, 0.0f};
const Quat kSocketRotation = Quat::Euler({0, 0, -90});

float Scale(CharacterKind kind) {
  return Character::Height(kind) / 1.8f;
}

// Body measurements of a kind, in metres for its own height.
struct Shape {
  float k;           // height / 1.8
  float torsoWidth;  // shoulders, at 1.8 m
  float torsoDepth;
  float waistWidth;
  float armRadius;
  float legRadius;
  float handSize;
  float footLength;
  float headSize;  // cube edge
  float headForward;
  bool monster;
};

Shape ShapeOf(CharacterKind kind) {
  const float k = Scale(kind);
  switch (kind) {
    // clang-format off
    case CharacterKind::Humanoid: return {k, 0.48f, 0.28f, 0.38f, 0.085f, 0.1f, 0.12f, 0.26f, 0.38f, 0.01f, false};
    case CharacterKind::Brute: return {k, 0.7f, 0.42f, 0.56f, 0.12f, 0.13f, 0.17f, 0.3f, 0.28f, 0.08f, true};
    case CharacterKind::Runner: return {k, 0.36f, 0.22f, 0.28f, 0.05f, 0.06f, 0.1f, 0.28f, 0.42f, 0.05f, true};
    case CharacterKind::Boss: return {k, 0.74f, 0.46f, 0.6f, 0.13f, 0.14f, 0.18f, 0.32f, 0.34f, 0.06f, true};
      // clang-format on
  }
  return ShapeOf(CharacterKind::Humanoid);
}

std::vector<Vec3> Rest(CharacterKind kind) {
  const float k = Scale(kind);
  std::vector<Vec3> out(bones::kBoneCount);
  for (int i = 0; i < bones::kBoneCount; ++i)
    out[i] = (kParents[i] < 0 ? Vec3{} : out[kParents[i]]) + kOffsets[i] * k;
  return out;
}

// One builder per material part, written in the rig root's space at rest.
struct PartSet {
  std::map<ArtMaterial, MeshBuilder> builders;
  std::vector<std::pair<std::string_view, ArtMaterial>> order;

  MeshBuilder& Of(std::string_view name, ArtMaterial material) {
    if (!builders.count(material)) order.emplace_back(name, material);
    return builders[material];
  }
};

// Writes one kind's body. All measurements are for a 1.8 m body and scaled by k at the end
// through the builders' placement, so the code reads in familiar human sizes.
void BuildBody(CharacterKind kind, PartSet& parts) {
  const Shape s = ShapeOf(kind);
  const std::vector<Vec3> rest = Rest(CharacterKind::Humanoid);  // unscaled joint positions
  const ArtMaterial hide = kind == CharacterKind::Brute    ? ArtMaterial::BruteSkin
                           : kind == CharacterKind::Runner ? ArtMaterial::RunnerSkin
                                                           : ArtMaterial::BossSkin;
  MeshBuilder& body = parts.Of("Body", s.monster ? hide : ArtMaterial::Shirt);
  MeshBuilder& skin = s.monster ? body : parts.Of("Skin", ArtMaterial::Skin);
  MeshBuilder& legs = s.monster ? body : parts.Of("Trousers", ArtMaterial::Trousers);
  MeshBuilder& dark = parts.Of("Hair", ArtMaterial::Hair);
  for (auto* b : {&body, &skin, &legs, &dark}) b->SetTransform({}, {}, Vec3::One() * s.k);

  const float hipsY = rest[kHips].y, chestY = rest[kChest].y, shoulderY = rest[kLUpperArm].y;
  // Torso: pelvis on the hips, belly on the spine, chest on the chest bone.
  legs.SetBone(kHips);
  legs.TaperedBox({0, hipsY - 0.04f, 0}, {s.waistWidth * 0.95f, s.torsoDepth * 0.9f},
                  {s.waistWidth, s.torsoDepth * 0.95f}, 0.2f);
  body.SetBone(kSpine);
  body.TaperedBox({0, hipsY + 0.14f, 0}, {s.waistWidth, s.torsoDepth * 0.95f},
                  {(s.waistWidth + s.torsoWidth) * 0.5f, s.torsoDepth}, 0.2f);
  body.SetBone(kChest);
  body.TaperedBox({0, chestY + 0.06f, 0}, {(s.waistWidth + s.torsoWidth) * 0.5f, s.torsoDepth},
                  {s.torsoWidth, s.torsoDepth * 1.05f}, 0.24f);
  dark.SetBone(kHips);
  dark.Box({0, hipsY + 0.05f, 0}, {s.waistWidth * 1.04f, 0.05f, s.torsoDepth * 0.98f});  // belt

  // Neck and head.
  skin.SetBlend(kChest, kHead, 0.5f);
  skin.Cylinder({0, chestY + 0.16f, 0}, 0.1f, 0.065f, 0.06f, 6);
  const Vec3 headCenter{0, rest[kHead].y + s.headSize * 0.5f + 0.02f, s.headForward};
  skin.SetBone(kHead);
  skin.Box(headCenter, Vec3::One() * s.headSize);
  dark.SetBone(kHead);
  const float eyeY = headCenter.y + s.headSize * 0.05f, eyeZ = headCenter.z + s.headSize * 0.5f;
  MeshBuilder& eyes = s.monster ? parts.Of("Eyes", ArtMaterial::Eye) : dark;
  eyes.SetTransform({}, {}, Vec3::One() * s.k);
  eyes.SetBone(kHead);
  for (float side : {-1.0f, 1.0f})
    eyes.Box({side * s.headSize * 0.22f, eyeY, eyeZ + 0.005f},
             {s.headSize * 0.14f, s.headSize * 0.18f, 0.03f});

  MeshBuilder& ivory = s.monster ? parts.Of("Ivory", ArtMaterial::Ivory) : dark;
  ivory.SetTransform({}, {}, Vec3::One() * s.k);
  ivory.SetBone(kHead);
  switch (kind) {
    case CharacterKind::Humanoid:
      // Hair: a cap and a fringe at the back; a nose to show which way the head faces.
      dark.Box(headCenter + Vec3{0, s.headSize * 0.5f, -0.01f},
               {s.headSize * 1.06f, 0.08f, s.headSize * 1.04f});
      dark.Box(headCenter + Vec3{0, s.headSize * 0.15f, -s.headSize * 0.5f},
               {s.headSize * 1.06f, s.headSize * 0.75f, 0.06f});
      skin.Box(headCenter + Vec3{0, -s.headSize * 0.05f, s.headSize * 0.52f}, {0.05f, 0.07f, 0.06f});
      break;
    case CharacterKind::Brute:
      // Heavy brow and two tusks from the jaw.
      dark.Box(headCenter + Vec3{0, s.headSize * 0.3f, s.headSize * 0.48f},
               {s.headSize * 1.1f, 0.05f, 0.08f});
      for (float side : {-1.0f, 1.0f}) {
        ivory.SetTransform(Vec3{side * s.headSize * 0.3f, headCenter.y - s.headSize * 0.35f,
                                headCenter.z + s.headSize * 0.45f} *
                               s.k,
                           Quat::Euler({20, 0, -side * 15}), Vec3::One() * s.k);
        ivory.Cylinder({}, 0.12f, 0.035f, 0.0f, 5);
      }
      break;
    case CharacterKind::Runner:
      // Long ears out to the sides and a pointed nose.
      for (float side : {-1.0f, 1.0f}) {
        skin.SetTransform(
            Vec3{side * s.headSize * 0.5f, headCenter.y + s.headSize * 0.1f, headCenter.z} * s.k,
            Quat::Euler({0, 0, -side * 75}), Vec3::One() * s.k);
        skin.Cylinder({}, 0.26f, 0.07f, 0.0f, 4);
      }
      skin.SetTransform(Vec3{0, headCenter.y - s.headSize * 0.1f, headCenter.z + s.headSize * 0.5f} * s.k,
                        Quat::Euler({80, 0, 0}), Vec3::One() * s.k);
      skin.Cylinder({}, 0.14f, 0.045f, 0.0f, 5);
      skin.SetTransform({}, {}, Vec3::One() * s.k);
      break;
    case CharacterKind::Boss:
      // Two big horns curving up and out, and a jagged crown of spikes on the shoulders.
      for (float side : {-1.0f, 1.0f}) {
        ivory.SetTransform(
            Vec3{side * s.headSize * 0.45f, headCenter.y + s.headSize * 0.35f, headCenter.z} * s.k,
            Quat::Euler({-10, 0, -side * 35}), Vec3::One() * s.k);
        ivory.Cylinder({}, 0.32f, 0.07f, 0.0f, 6);
      }
      ivory.SetBone(kChest);
      for (float side : {-1.0f, 1.0f})
        for (int spike = 0; spike < 3; ++spike) {
          ivory.SetTransform(Vec3{side * (s.torsoWidth * 0.35f + 0.07f * static_cast<float>(spike)),
                                  shoulderY + 0.05f, -0.05f} *
                                 s.k,
                             Quat::Euler({-15, 0, -side * (10.0f + 15.0f * static_cast<float>(spike))}),
                             Vec3::One() * s.k);
          ivory.Cylinder({}, 0.16f, 0.045f, 0.0f, 4);
        }
      break;
  }
  ivory.SetTransform({}, {}, Vec3::One() * s.k);

  // Arms: shoulder balls blended into the chest, elbows shared by both halves of the arm.
  const float armX = rest[kRUpperArm].x;
  const float elbowY = rest[kRLowerArm].y, wristY = rest[kRHand].y;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const float x = side * armX * (s.torsoWidth / 0.46f > 1.2f ? 1.15f : 1.0f);
    const int upper = left ? kLUpperArm : kRUpperArm, lower = left ? kLLowerArm : kRLowerArm;
    const int hand = left ? kLHand : kRHand;
    body.SetBlend(kChest, upper, 0.5f);
    body.Sphere({x, shoulderY, 0}, Vec3::One() * s.armRadius * 1.35f, 3, 6);
    body.SetBone(upper);
    body.Cylinder({x, elbowY, 0}, shoulderY - elbowY, s.armRadius * 0.95f, s.armRadius * 1.1f, 6);
    skin.SetBlend(upper, lower, 0.5f);
    skin.Sphere({x, elbowY, 0}, Vec3::One() * s.armRadius * 0.95f, 3, 6);
    skin.SetBone(lower);
    skin.Cylinder({x, wristY, 0}, elbowY - wristY, s.armRadius * 0.8f, s.armRadius * 0.95f, 6);
    skin.SetBone(hand);
    skin.Box({x, wristY - s.handSize * 0.6f, 0.01f}, {s.handSize * 0.85f, s.handSize * 1.2f, s.handSize});
    if (kind == CharacterKind::Brute || kind == CharacterKind::Boss) {
      ivory.SetBone(hand);  // knuckle claws
      ivory.Box({x, wristY - s.handSize * 1.1f, s.handSize * 0.45f}, {s.handSize * 0.8f, 0.04f, 0.05f});
    }
  }

  // Legs: knees shared by thigh and shin; boots on the feet.
  const float legX = rest[kRUpperLeg].x * (s.waistWidth / 0.36f > 1.2f ? 1.35f : 1.0f);
  const float hipY = rest[kRUpperLeg].y, kneeY = rest[kRLowerLeg].y, ankleY = rest[kRFoot].y;
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const float x = side * legX;
    const int upper = left ? kLUpperLeg : kRUpperLeg, lower = left ? kLLowerLeg : kRLowerLeg;
    const int foot = left ? kLFoot : kRFoot;
    legs.SetBone(upper);
    legs.Cylinder({x, kneeY, 0}, hipY - kneeY + 0.04f, s.legRadius * 0.9f, s.legRadius * 1.1f, 6);
    legs.SetBlend(upper, lower, 0.5f);
    legs.Sphere({x, kneeY, 0}, Vec3::One() * s.legRadius * 0.92f, 3, 6);
    legs.SetBone(lower);
    legs.Cylinder({x, ankleY + 0.02f, 0}, kneeY - ankleY - 0.02f, s.legRadius * 0.7f, s.legRadius * 0.88f, 6);
    MeshBuilder& boot = s.monster ? body : dark;
    boot.SetBone(foot);
    boot.TaperedBox({x, ankleY * 0.5f + 0.01f, s.footLength * 0.22f}, {s.legRadius * 1.5f, s.footLength},
                    {s.legRadius * 1.3f, s.footLength * 0.8f}, ankleY + 0.04f, {0, -s.footLength * 0.08f});
  }

  if (s.monster) {
    // A loincloth flap front and back, on the hips.
    MeshBuilder& cloth = parts.Of("Loincloth", ArtMaterial::Loincloth);
    cloth.SetTransform({}, {}, Vec3::One() * s.k);
    cloth.SetBone(kHips);
    cloth.TaperedBox({0, hipsY - 0.06f, 0}, {s.waistWidth * 1.05f, s.torsoDepth * 1.05f},
                     {s.waistWidth * 1.08f, s.torsoDepth * 1.08f}, 0.14f);
    for (float z : {1.0f, -1.0f})
      cloth.TaperedBox({0, hipsY - 0.22f, z * s.torsoDepth * 0.5f}, {s.waistWidth * 0.35f, 0.04f},
                       {s.waistWidth * 0.5f, 0.04f}, 0.2f);
  }
}

std::vector<engine::Mat4> BindPoses(CharacterKind kind) {
  std::vector<engine::Mat4> poses;
  for (Vec3 p : Rest(kind)) poses.push_back(engine::Mat4::Translation(-p));
  return poses;
}

Node& AddBone(Node& parent, std::string_view name, Vec3 local) {
  auto bone = std::make_unique<Node>(std::string(name));
  bone->transform().SetLocalPosition(local);
  bone->SetLayer(parent.layer());
  return parent.AddChild(std::move(bone));
}

}  // namespace

const std::array<std::string_view, bones::kBoneCount>& Character::BoneNames() {
  return kNames;
}

float Character::Height(CharacterKind kind) {
  switch (kind) {
    // clang-format off
    case CharacterKind::Humanoid: return 1.8f;
    case CharacterKind::Brute: return 1.85f;
    case CharacterKind::Runner: return 1.55f;
    case CharacterKind::Boss: return 2.2f;
      // clang-format on
  }
  return 1.8f;
}

std::vector<Vec3> Character::RestPositions(CharacterKind kind) {
  return Rest(kind);
}

std::unique_ptr<Node> Character::BuildSkeleton(CharacterKind kind, bool withRagdoll) {
  const float k = Scale(kind);
  std::unique_ptr<Node> root;
  std::array<Node*, bones::kBoneCount> made{};
  if (withRagdoll) {
    engine::HumanoidRagdollOptions options;
    options.height = Character::Height(kind);
    options.simulated = false;
    // The ragdoll's masses are a human's; the monsters are heavier or lighter by their build.
    options.mass = kind == CharacterKind::Runner ? 40.0f : kind == CharacterKind::Humanoid ? 64.0f : 110.0f;
    root = engine::BuildHumanoidRagdoll(options);
    for (int i = 0; i < bones::kBoneCount; ++i) {
      Node* parent = kParents[i] < 0 ? root.get() : made[kParents[i]];
      made[i] = parent->Find(kNames[i]);
      if (!made[i]) made[i] = &AddBone(*parent, kNames[i], kOffsets[i] * k);
    }
  } else {
    root = std::make_unique<Node>(std::string(bones::kRigRoot));
    for (int i = 0; i < bones::kBoneCount; ++i)
      made[i] = &AddBone(kParents[i] < 0 ? *root : *made[kParents[i]], kNames[i], kOffsets[i] * k);
  }
  Node& socket = AddBone(*made[kRHand], bones::kWeaponSocket, kSocketOffset * k);
  socket.transform().SetLocalRotation(kSocketRotation);
  return root;
}

const std::vector<Character::Part>& Character::PartsOf(CharacterKind kind) {
  static std::array<std::vector<Part>, kCharacterKindCount> cache;
  auto& parts = cache[static_cast<std::size_t>(kind)];
  if (!parts.empty()) return parts;
  PartSet set;
  BuildBody(kind, set);
  const auto poses = BindPoses(kind);
  for (const auto& [name, material] : set.order) {
    if (set.builders[material].vertexCount() == 0) continue;  // a kind without that detail
    engine::SkinnedMeshData data = set.builders[material].ToSkinned();
    data.bindPoses = poses;
    parts.push_back({name, std::make_shared<const engine::SkinnedMeshData>(std::move(data)), material});
  }
  return parts;
}

}  // namespace artkit
