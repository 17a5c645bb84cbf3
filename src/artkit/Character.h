#pragma once
// Character: the art kit's skinned characters. Every kind shares one skeleton layout, the one
// engine::BuildHumanoidRagdoll builds (same bone names, tree and proportions, scaled by height),
// plus hands, feet and a weapon socket, so one set of clips and the ragdoll fit them all:
//
//   Hips
//     Spine / Chest / Head
//                   LeftUpperArm / LeftLowerArm / LeftHand
//                   RightUpperArm / RightLowerArm / RightHand / WeaponSocket
//     LeftUpperLeg / LeftLowerLeg / LeftFoot,  RightUpperLeg / RightLowerLeg / RightFoot
//
// The rest pose stands on the rig root's origin facing +Z, right hand towards +X, arms hanging;
// every bone's rest rotation is the identity, so clip rotations are turns away from that pose.
// Meshes are built once per kind and process and shared by every world (a process-wide cache of
// immutable assets). Skinned mesh data carries no vertex
// colours, so a character is a few skinned parts of one material each; the first part is always
// "Body" (clothing or hide: the part an enemy's difficulty material replaces).
//
// Units: metres. Threading: main thread only (the caches are not locked).

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "artkit/MaterialLibrary.h"
#include "engine/animation/SkinnedMeshData.h"
#include "engine/core/Vector.h"

namespace engine {
class Node;
}

namespace artkit {

enum class CharacterKind {
  Humanoid,  // the player and the human enemies: 1.8 m, chunky, friendly
  Brute,     // stocky monster: broad, thick-limbed, tusks
  Runner,    // lanky little monster: 1.55 m, thin limbs, big head and ears
  Boss,      // the big horned monster: 2.2 m before the game's own boss scaling
};
inline constexpr int kCharacterKindCount = 4;

namespace bones {
inline constexpr std::string_view kLeftHand = "LeftHand";
inline constexpr std::string_view kRightHand = "RightHand";
inline constexpr std::string_view kLeftFoot = "LeftFoot";
inline constexpr std::string_view kRightFoot = "RightFoot";
// Child of RightHand where the hammer hangs; its rest turn lines the hammer's held poses up with
// the hand (see Character.cpp).
inline constexpr std::string_view kWeaponSocket = "WeaponSocket";
inline constexpr std::string_view kRigRoot = "Rig";  // the skeleton's root when it has no ragdoll
inline constexpr int kBoneCount = 16;
}  // namespace bones

class Character {
 public:
  // The skinned bones, in the order the meshes index them (WeaponSocket is not skinned).
  static const std::array<std::string_view, bones::kBoneCount>& BoneNames();
  // Standing height, soles to the top of the skeleton's head (metres); the boss is drawn taller.
  static float Height(CharacterKind kind);
  // Rest position of each bone relative to the rig root, in BoneNames order.
  static std::vector<engine::Vec3> RestPositions(CharacterKind kind);

  // A skeleton in rest pose outside any world. withRagdoll: the tree is the humanoid ragdoll's
  // (root "HumanoidRagdoll" with its Ragdoll component, bodies kinematic until simulated) with the
  // extra bones added; otherwise a root named "Rig" with plain bone nodes.
  static std::unique_ptr<engine::Node> BuildSkeleton(CharacterKind kind, bool withRagdoll);

  struct Part {
    std::string_view name;  // node name of its renderer: "Body", "Skin", "Hair", ...
    std::shared_ptr<const engine::SkinnedMeshData> mesh;
    ArtMaterial material;  // its shared material in the MaterialLibrary
  };
  // Built on first use and kept for the process; bind poses match RestPositions. Body first.
  static const std::vector<Part>& PartsOf(CharacterKind kind);
};

}  // namespace artkit
