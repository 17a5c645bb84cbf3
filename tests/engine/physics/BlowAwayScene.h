#pragma once
// Killed enemies as the game makes them: a humanoid ragdoll standing on layer 11, scaled by its
// root node, switched from animated to simulated and then blown away from the player with one
// impulse force and one impulse torque on every body (the monster's impulses are stronger). A cut
// enemy is two pieces: the joints across the cut are destroyed first, and the pieces separate
// with a depenetration speed of 0.1 m/s for their first second, as a sliced body's halves do.
//
// Also measures what keeps a piece moving: per body its speed and, for its joint, how far the limb
// stands past the joint's limits (from the node poses, against the pose it was built in).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/Ragdoll.h"

namespace physics_test {

enum class Cut {
  None,   // a whole body
  Waist,  // the spine comes off the hips: upper body (spine, head, arms) and lower body
  Chest,  // head and arms come off the spine: three loose pieces and the trunk with the legs
};

enum class Blow { Humanoid, Monster };

struct BlownEnemy {
  engine::Node* root = nullptr;
  Vec3 start;  // where it stood
  struct JointRest {
    engine::CharacterJoint* joint;
    engine::Quat rest;  // the limb's rotation in its parent limb's frame when built
  };
  std::vector<JointRest> joints;  // the ones the cut left
  std::vector<engine::Rigidbody*> bodies;
};

// Deterministic numbers in [0, 1) from a seed and a counter.
inline float Unit(std::uint64_t seed, std::uint64_t n) {
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + n * 0xBF58476D1CE4E5B9ull + 1;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

inline bool CrossesCut(const std::string& limb, Cut cut) {
  namespace h = engine::humanoid;
  if (cut == Cut::Waist) return limb == h::kSpine;
  if (cut == Cut::Chest) return limb == h::kHead || limb == h::kLeftUpperArm || limb == h::kRightUpperArm;
  return false;
}

// Builds the enemy standing at `at`, facing `yawDegrees`, animated. Step once before Kill so the
// bodies join the world where they stand.
inline BlownEnemy SpawnEnemy(engine::World& world, Vec3 at, float yawDegrees, float scale, float mass) {
  engine::HumanoidRagdollOptions options;
  options.simulated = false;
  options.layer = 11;
  options.mass = mass;
  auto tree = engine::BuildHumanoidRagdoll(options);
  tree->transform().SetPosition(at);
  tree->transform().SetRotation(engine::Quat::Euler({0, yawDegrees, 0}));
  tree->transform().SetLocalScale({scale, scale, scale});
  BlownEnemy e;
  e.root = &world.Adopt(std::move(tree));
  e.start = at;
  for (const auto& body : e.root->GetComponent<engine::Ragdoll>()->bodies()) e.bodies.push_back(body.Get());
  return e;
}

// The enemy dies: the joints across the cut go, the ragdoll is simulated and every body is blown
// along the horizontal direction d (unit length) away from the player.
inline void Kill(engine::World& world, BlownEnemy& e, Cut cut, Blow blow, Vec3 d) {
  for (auto* joint : e.root->GetComponentsInChildren<engine::CharacterJoint>()) {
    if (CrossesCut(joint->node().name(), cut)) {
      joint->SetEnabled(false);  // lets go at once; the component itself goes at the frame's end
      world.Destroy(*joint);
      continue;
    }
    engine::Rigidbody* parent = joint->connectedBody().Get();
    const engine::Quat rest =
        parent->node().transform().rotation().Inverse() * joint->node().transform().rotation();
    e.joints.push_back({joint, rest});
  }
  e.root->GetComponent<engine::Ragdoll>()->SetSimulated(true);
  const bool monster = blow == Blow::Monster;
  const Vec3 force{(monster ? 85.0f : 55.0f) * d.x, monster ? 60.0f : 30.0f, (monster ? 85.0f : 55.0f) * d.z};
  const Vec3 torque{(monster ? 70.0f : 50.0f) * d.x, 0, (monster ? 70.0f : 50.0f) * d.z};
  for (engine::Rigidbody* body : e.bodies) {
    if (cut != Cut::None) body->SetMaxDepenetrationVelocity(0.1f);
    body->AddForce(force, engine::ForceMode::Impulse);
    body->AddTorque(torque, engine::ForceMode::Impulse);
  }
}

// The halves' gentle separation ends after their first second.
inline void EndSeparation(BlownEnemy& e) {
  for (engine::Rigidbody* body : e.bodies) body->SetMaxDepenetrationVelocity(1e32f);
}

inline bool Asleep(const BlownEnemy& e) {
  for (const engine::Rigidbody* body : e.bodies)
    if (!body->IsSleeping()) return false;
  return true;
}

// How far a limb stands outside its joint's limits, in degrees (0 inside): the twist past its
// range, and the swing past the ellipse of the two swing limits (as the angle beyond it).
struct LimitExcess {
  float twist = 0;  // signed twist now
  float swing = 0;  // swing angle now
  float twistPast = 0;
  float swingPast = 0;
};

inline LimitExcess ExcessOf(const BlownEnemy::JointRest& j) {
  constexpr float kDeg = 180.0f / 3.14159265f;
  const engine::CharacterJoint& joint = *j.joint;
  const engine::Rigidbody* parent = joint.connectedBody().Get();
  engine::Quat rel = parent->node().transform().rotation().Inverse() * joint.node().transform().rotation();
  engine::Quat delta = (j.rest.Inverse() * rel).Normalized();
  if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
  // Joint frame: x the twist axis, z the first swing axis (the builder's axes are X and Z).
  const Vec3 x = joint.axis().Normalized();
  const Vec3 v{delta.x, delta.y, delta.z};
  const float along = Dot(v, x);
  const float twistAngle = 2.0f * std::atan2(along, delta.w) * kDeg;
  const float tl = std::sqrt(along * along + delta.w * delta.w);
  const engine::Quat twist =
      tl > 1e-6f ? engine::Quat{x.x * along / tl, x.y * along / tl, x.z * along / tl, delta.w / tl}
                 : engine::Quat::Identity();
  engine::Quat swing = (delta * twist.Inverse()).Normalized();
  if (swing.w < 0) swing = {-swing.x, -swing.y, -swing.z, -swing.w};
  const Vec3 sv{swing.x, swing.y, swing.z};
  const float swingAngle = 2.0f * std::atan2(sv.Length(), swing.w) * kDeg;
  LimitExcess out;
  out.twist = twistAngle;
  out.swing = swingAngle;
  out.twistPast = std::max({0.0f, twistAngle - joint.highTwistLimit(), joint.lowTwistLimit() - twistAngle});
  if (sv.Length() > 1e-6f) {
    const Vec3 z = (joint.swingAxis() - x * Dot(joint.swingAxis(), x)).Normalized();
    const Vec3 y = Cross(z, x);
    const Vec3 dir = sv.Normalized();
    const float cz = Dot(dir, z), cy = Dot(dir, y);  // swing about z bounded by swing1, about y by swing2
    const float l1 = std::max(joint.swing1Limit(), 0.5f), l2 = std::max(joint.swing2Limit(), 0.5f);
    const float limit = 1.0f / std::sqrt(cz * cz / (l1 * l1) + cy * cy / (l2 * l2));
    out.swingPast = std::max(0.0f, swingAngle - limit);
  }
  return out;
}

// One line per body still moving: its name, speed, turn rate and its joint's state.
inline std::string DescribeMoving(const BlownEnemy& e) {
  std::string out;
  char line[256];
  for (const engine::Rigidbody* body : e.bodies) {
    if (body->IsSleeping()) continue;
    const BlownEnemy::JointRest* jr = nullptr;
    for (const auto& j : e.joints)
      if (&j.joint->node() == &body->node()) jr = &j;
    const Vec3 p = body->worldCenterOfMass();
    std::snprintf(line, sizeof line, "  %-14s at (%6.1f %5.2f %6.1f) v %5.2f m/s w %6.2f rad/s",
                  body->node().name().c_str(), static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z), static_cast<double>(body->velocity().Length()),
                  static_cast<double>(body->angularVelocity().Length()));
    out += line;
    if (jr) {
      const LimitExcess x = ExcessOf(*jr);
      std::snprintf(line, sizeof line, "  twist %6.1f (%.0f..%.0f, past %5.1f) swing %5.1f (past %5.1f)",
                    static_cast<double>(x.twist), static_cast<double>(jr->joint->lowTwistLimit()),
                    static_cast<double>(jr->joint->highTwistLimit()), static_cast<double>(x.twistPast),
                    static_cast<double>(x.swing), static_cast<double>(x.swingPast));
      out += line;
    }
    out += '\n';
  }
  return out;
}

}  // namespace physics_test
