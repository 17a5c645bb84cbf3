#include "engine/physics/HumanoidRagdoll.h"

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Joint limits in degrees, in CharacterJoint's terms.
struct Limits {
  float lowTwist, highTwist, swing1, swing2;
};

// Measurements of a 1.8 m body, in metres, scaled by height / 1.8.
struct Builder {
  float k;
  float massScale;
  int layer;
  std::vector<Handle<Rigidbody>> bodies;

  Node& Bone(Node& parent, std::string_view name, Vec3 local) {
    auto owned = std::make_unique<Node>(std::string(name));
    owned->transform().SetLocalPosition(local * k);
    owned->SetLayer(layer);
    return parent.AddChild(std::move(owned));
  }

  Rigidbody& Body(Node& node, float kilograms) {
    auto& body = node.AddComponent<Rigidbody>();
    body.SetMass(kilograms * massScale);
    // A little drag lets a fallen body come to rest instead of rocking on its joints.
    body.SetDrag(0.05f);
    body.SetAngularDrag(0.5f);
    // Jointed limbs lying on the ground shiver at their limits by a radian per second or so now
    // and then; a ragdoll counts as resting below these speeds.
    body.SetSleepVelocity(1.6f);
    body.SetSleepAngularVelocity(2.5f);
    bodies.emplace_back(body);
    return body;
  }

  void Box(Node& node, Vec3 center, Vec3 size) {
    auto& c = node.AddComponent<BoxCollider>();
    c.SetCenter(center * k);
    c.SetSize(size * k);
  }

  void Capsule(Node& node, float length, float radius) {
    // Hangs down from the node's origin, which is the joint.
    auto& c = node.AddComponent<CapsuleCollider>();
    c.SetDirection(1);
    c.SetCenter(Vec3{0, -length * 0.5f, 0} * k);
    c.SetHeight(length * k);
    c.SetRadius(radius * k);
  }

  // axis: X (sideways) for every joint, so a twist is a bend forwards or backwards; swing1 turns
  // about the forward axis (sideways lean), swing2 about the vertical axis (turning).
  void Joint(Node& node, Rigidbody& parentBody, Limits limits) {
    auto& j = node.AddComponent<CharacterJoint>();
    j.SetConnectedBody(&parentBody);
    j.SetAxis(Vec3::Right());
    j.SetSwingAxis(Vec3::Forward());
    j.SetLowTwistLimit(limits.lowTwist);
    j.SetHighTwistLimit(limits.highTwist);
    j.SetSwing1Limit(limits.swing1);
    j.SetSwing2Limit(limits.swing2);
  }

  // A limb hanging from its joint at `local` in the parent bone: its bone, body, capsule and joint.
  Rigidbody& Limb(Node& parent, std::string_view name, Vec3 local, float kilograms, float length,
                  float radius, Rigidbody& parentBody, Limits limits) {
    Node& node = Bone(parent, name, local);
    Rigidbody& body = Body(node, kilograms);
    Capsule(node, length, radius);
    Joint(node, parentBody, limits);
    return body;
  }
};

}  // namespace

std::unique_ptr<Node> BuildHumanoidRagdoll(const HumanoidRagdollOptions& options) {
  using namespace humanoid;
  constexpr float kReferenceMass = 64.0f;
  Builder b{options.height / 1.8f, options.mass / kReferenceMass, options.layer, {}};

  auto root = std::make_unique<Node>(std::string(kRoot));
  root->SetLayer(options.layer);

  Node& hips = b.Bone(*root, kHips, {0, 1.0f, 0});
  Rigidbody& hipsBody = b.Body(hips, 10);
  b.Box(hips, {}, {0.32f, 0.2f, 0.2f});

  Node& spine = b.Bone(hips, kSpine, {0, 0.1f, 0});
  Rigidbody& spineBody = b.Body(spine, 18);
  b.Box(spine, {0, 0.2f, 0}, {0.34f, 0.4f, 0.22f});
  // Bending forward is a positive turn about +X (the top moves towards +Z).
  b.Joint(spine, hipsBody, {-20, 45, 20, 25});

  Node& chest = b.Bone(spine, kChest, {0, 0.2f, 0});

  Node& head = b.Bone(chest, kHead, {0, 0.22f, 0});
  b.Body(head, 5);
  // A ball would roll against the neck's limits when the body lies still; a short upright
  // capsule rests.
  auto& skull = head.AddComponent<CapsuleCollider>();
  skull.SetDirection(1);
  skull.SetCenter(Vec3{0, 0.13f, 0} * b.k);
  skull.SetHeight(0.26f * b.k);
  skull.SetRadius(0.1f * b.k);
  b.Joint(head, spineBody, {-40, 40, 25, 50});

  for (int side = -1; side <= 1; side += 2) {
    const bool left = side < 0;
    // A hanging arm swings forwards with a negative turn about +X.
    Rigidbody& upperArm = b.Limb(chest, left ? kLeftUpperArm : kRightUpperArm, {0.25f * side, 0.15f, 0}, 2.5f,
                                 0.30f, 0.05f, spineBody, {-120, 45, 80, 30});
    // The elbow folds the forearm forwards only.
    b.Limb(upperArm.node(), left ? kLeftLowerArm : kRightLowerArm, {0, -0.29f, 0}, 2, 0.27f, 0.045f, upperArm,
           {-140, 0, 0, 0});

    Rigidbody& upperLeg = b.Limb(hips, left ? kLeftUpperLeg : kRightUpperLeg, {0.1f * side, -0.06f, 0}, 7,
                                 0.44f, 0.07f, hipsBody, {-110, 20, 35, 15});
    // The knee folds the shin backwards only.
    b.Limb(upperLeg.node(), left ? kLeftLowerLeg : kRightLowerLeg, {0, -0.42f, 0}, 4, 0.5f, 0.06f, upperLeg,
           {0, 140, 0, 0});
  }

  auto& ragdoll = root->AddComponent<Ragdoll>();
  ragdoll.SetBodies(std::move(b.bodies));
  ragdoll.SetSimulated(options.simulated);
  return root;
}

}  // namespace engine
