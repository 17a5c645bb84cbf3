#pragma once
// A humanoid ragdoll built in code, for characters without an authored one and for tests and
// benchmarks: a node tree standing on its root's origin, facing +Z, with its right hand towards +X.
//
//   HumanoidRagdoll            Ragdoll component (lists the 11 bodies)
//     Hips                     box body, the root of the limbs
//       Spine                  box body covering the lower back and the chest
//         Chest                no body: the attachment bone of the head and arms
//           Head               capsule body
//           LeftUpperArm, RightUpperArm     capsule bodies, hanging down
//             LeftLowerArm, RightLowerArm   capsule bodies
//       LeftUpperLeg, RightUpperLeg         capsule bodies
//         LeftLowerLeg, RightLowerLeg       capsule bodies
//
// Every body but the hips hangs on a CharacterJoint to its parent limb's body, with limits of a
// human body: knees and elbows bend one way only, hips and shoulders swing widely, the spine and
// neck a little. Masses follow a human's proportions; the bodies have a little drag and fall
// asleep below 1.6 m/s and 2.5 rad/s, so a dropped or fallen ragdoll is asleep by itself within a
// few seconds of landing (the joints' damping, CharacterJoint.h, keeps limbs from swinging along
// their limits). The tree belongs to no world: Adopt it, or keep it as a template and Instantiate
// copies.
//
//   auto& ragdoll = world.Adopt(engine::BuildHumanoidRagdoll({.simulated = false}));

#include <memory>
#include <string_view>

namespace engine {

class Node;

struct HumanoidRagdollOptions {
  float height = 1.8f;    // metres from the soles to the top of the head; proportions scale with it
  float mass = 64.0f;     // kilograms, shared by the 11 bodies
  bool simulated = true;  // falls at once (true) or follows its nodes as animated (false)
  int layer = 0;          // physics layer of every node
};

namespace humanoid {
inline constexpr std::string_view kRoot = "HumanoidRagdoll";
inline constexpr std::string_view kHips = "Hips";
inline constexpr std::string_view kSpine = "Spine";
inline constexpr std::string_view kChest = "Chest";
inline constexpr std::string_view kHead = "Head";
inline constexpr std::string_view kLeftUpperArm = "LeftUpperArm";
inline constexpr std::string_view kLeftLowerArm = "LeftLowerArm";
inline constexpr std::string_view kRightUpperArm = "RightUpperArm";
inline constexpr std::string_view kRightLowerArm = "RightLowerArm";
inline constexpr std::string_view kLeftUpperLeg = "LeftUpperLeg";
inline constexpr std::string_view kLeftLowerLeg = "LeftLowerLeg";
inline constexpr std::string_view kRightUpperLeg = "RightUpperLeg";
inline constexpr std::string_view kRightLowerLeg = "RightLowerLeg";
inline constexpr int kBodyCount = 11;
}  // namespace humanoid

std::unique_ptr<Node> BuildHumanoidRagdoll(const HumanoidRagdollOptions& options = {});

}  // namespace engine
