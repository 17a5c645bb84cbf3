// Ragdolls: the humanoid template falls, settles, falls asleep by itself and stays above the
// ground, switches between animated and simulated, copies cleanly; and a single joint keeps its
// limits.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/Ragdoll.h"

namespace physics_test {
namespace {

using engine::Node;
using engine::Rigidbody;

class RagdollTest : public PhysicsTest {
 public:
  Node& Spawn(bool simulated, Vec3 at = {}) {
    engine::HumanoidRagdollOptions options;
    options.simulated = simulated;
    Node& root = world().Adopt(engine::BuildHumanoidRagdoll(options));
    root.transform().SetPosition(at);
    return root;
  }

  static engine::Ragdoll& RagdollOf(Node& root) { return *root.GetComponent<engine::Ragdoll>(); }

  // Runs until the ragdoll settles; returns the seconds it took, or -1 if it did not within limit.
  float SettleWithin(Node& root, float limit) {
    for (float s = 0; s < limit; s += 0.1f) {
      Steps(5);
      if (s > 0.5f && RagdollOf(root).IsSettled()) return s + 0.1f;
    }
    return -1;
  }

  void ExpectAboveTheGround(Node& root) {
    for (const auto& handle : RagdollOf(root).bodies()) {
      Rigidbody* body = handle.Get();
      ASSERT_NE(body, nullptr);
      // A joint sits at the end of its limb's shape, so at worst it touches the floor.
      EXPECT_GT(body->node().transform().position().y, -0.01f) << body->node().name();
      // and a limb's middle lies at least a few centimetres up, however it fell.
      EXPECT_GT(body->worldCenterOfMass().y, 0.03f) << body->node().name();
      EXPECT_LT(body->node().transform().position().y, 1.0f) << body->node().name() << " has come down";
    }
  }
};

TEST_F(RagdollTest, TemplateHasElevenBodiesAndTenJoints) {
  Ground();
  Node& root = Spawn(true);
  EXPECT_EQ(RagdollOf(root).bodies().size(), static_cast<std::size_t>(engine::humanoid::kBodyCount));
  EXPECT_EQ(root.GetComponentsInChildren<engine::CharacterJoint>().size(), 10u);
  EXPECT_EQ(physics()->jointCount(), 10u);
  EXPECT_EQ(physics()->bodyCount(), 11u);
  EXPECT_EQ(root.Find("Hips/Spine/Chest/Head") != nullptr, true);
}

TEST_F(RagdollTest, FallsSettlesAndStaysAboveTheGround) {
  Ground();
  Node& root = Spawn(true);
  const float settled = SettleWithin(root, 8);
  EXPECT_GT(settled, 0) << "still moving after 8 simulated seconds";
  ExpectAboveTheGround(root);
  Seconds(4);
  ExpectAboveTheGround(root);
  EXPECT_EQ(physics()->activeBodyCount(), 0u) << "a settled ragdoll falls asleep";
}

TEST_F(RagdollTest, LimbsStayWithTheirBodiesWhenTheNodeAboveThemMoves) {
  Ground();
  Node& root = Spawn(true);
  ASSERT_GT(SettleWithin(root, 8), 0);
  Seconds(4);
  ASSERT_EQ(physics()->activeBodyCount(), 0u);
  std::vector<Vec3> before;
  for (const auto& body : RagdollOf(root).bodies()) before.push_back(body->node().transform().position());
  root.transform().SetPosition({0, 5, 0});
  Steps(1);
  for (std::size_t i = 0; i < before.size(); ++i) {
    Node& limb = RagdollOf(root).bodies()[i]->node();
    EXPECT_TRUE(engine::NearlyEqual(limb.transform().position(), before[i], 1e-3f)) << limb.name();
  }
}

TEST_F(RagdollTest, BlownAwayLikeAKilledEnemyItStillLandsAndSettles) {
  Ground();
  Node& root = Spawn(true);
  const Vec3 d{0.6f, 0, 0.8f};
  for (const auto& handle : RagdollOf(root).bodies()) {
    handle->AddForce({55 * d.x, 30, 55 * d.z}, engine::ForceMode::Impulse);
    handle->AddTorque({50 * d.x, 0, 50 * d.z}, engine::ForceMode::Impulse);
  }
  EXPECT_GT(SettleWithin(root, 12), 0);
  ExpectAboveTheGround(root);
  EXPECT_GT(root.Find("Hips")->transform().position().z, 2.0f) << "it was thrown away from the blow";
}

TEST_F(RagdollTest, AnimatedRagdollFollowsItsNodesUntilSimulated) {
  Ground();
  Node& root = Spawn(false);
  Node& hips = *root.Find("Hips");
  Rigidbody& hipsBody = *hips.GetComponent<Rigidbody>();
  Seconds(1);
  EXPECT_TRUE(engine::NearlyEqual(hips.transform().position(), {0, 1, 0}))
      << "animated: gravity does not act";
  EXPECT_TRUE(hipsBody.isKinematic());
  EXPECT_FALSE(hipsBody.useGravity());

  root.transform().SetPosition({3, 0, 0});
  Steps(1);
  EXPECT_TRUE(engine::NearlyEqual(hipsBody.position(), {3, 1, 0}))
      << "the bodies go where the animation puts them";

  RagdollOf(root).SetSimulated(true);
  EXPECT_GT(SettleWithin(root, 8), 0);
  ExpectAboveTheGround(root);

  RagdollOf(root).SetSimulated(false);
  const Vec3 lying = hips.transform().position();
  Seconds(1);
  EXPECT_TRUE(engine::NearlyEqual(hips.transform().position(), lying));
  hips.transform().SetPosition(lying + Vec3{0, 1, 0});
  Steps(1);
  EXPECT_TRUE(engine::NearlyEqual(hipsBody.position(), lying + Vec3{0, 1, 0}));
}

TEST_F(RagdollTest, CopiesOfATemplateHoldTheirOwnBodies) {
  Ground();
  auto templateTree = engine::BuildHumanoidRagdoll({.simulated = false});
  Node& a = world().Instantiate(*templateTree, {-2, 0, 0}, {});
  Node& b = world().Instantiate(*templateTree, {2, 0, 0}, {});
  Steps(1);
  EXPECT_EQ(physics()->jointCount(), 20u);
  for (Node* copy : {&a, &b}) {
    for (auto* joint : copy->GetComponentsInChildren<engine::CharacterJoint>()) {
      ASSERT_TRUE(joint->connectedBody());
      EXPECT_TRUE(joint->connectedBody()->node().IsChildOf(*copy)) << joint->node().name();
      EXPECT_TRUE(joint->connected());
    }
    for (const auto& body : RagdollOf(*copy).bodies()) EXPECT_TRUE(body->node().IsChildOf(*copy));
  }
  RagdollOf(a).SetSimulated(true);
  Seconds(1);
  EXPECT_LT(a.Find("Hips")->transform().position().y, 0.8f) << "this copy collapsed";
  EXPECT_TRUE(engine::NearlyEqual(b.Find("Hips")->transform().position(), {2, 1, 0}))
      << "the other copy stays";
}

struct DropCase {
  const char* name;
  Vec3 euler;    // degrees, of the whole body before it falls
  float height;  // metres from the ground to the root (the soles when standing)
};

class RagdollDrop : public RagdollTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(RagdollDrop, DroppedRagdollComesToRestAndSleepsBySelf) {
  const DropCase& c = GetParam();
  Ground();
  // Posed before it joins the world: moving the root afterwards would leave the bodies where they are.
  auto tree = engine::BuildHumanoidRagdoll();
  tree->transform().SetPosition({0, c.height, 0});
  tree->transform().SetRotation(engine::Quat::Euler(c.euler));
  Node& root = world().Adopt(std::move(tree));
  // Asleep means Bullet found every limb slower than 1.6 m/s and 2.5 rad/s for 2 s on end: a limb
  // that shivers at a joint limit keeps the whole ragdoll from sleeping.
  const float asleepAt = SecondsUntil(8, [&] { return physics()->activeBodyCount() == 0; });
  EXPECT_GT(asleepAt, 0) << "still moving after 8 simulated seconds";
  ExpectAboveTheGround(root);
  Seconds(3);
  EXPECT_EQ(physics()->activeBodyCount(), 0u) << "nothing wakes it again";
  for (const auto& body : RagdollOf(root).bodies()) EXPECT_TRUE(body->IsSleeping()) << body->node().name();
}

INSTANTIATE_TEST_SUITE_P(
    Poses, RagdollDrop,
    ::testing::Values(DropCase{"Standing", {0, 0, 0}, 0}, DropCase{"StandingTurned", {0, 123, 0}, 0},
                      DropCase{"FaceDown", {90, 0, 0}, 0.3f}, DropCase{"OnItsBack", {-90, 40, 0}, 0.3f},
                      DropCase{"OnItsSide", {0, 0, 90}, 0.4f}, DropCase{"HeadFirst", {180, 0, 0}, 2.2f},
                      DropCase{"Tumbling", {35, 70, 110}, 2.5f}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct LimitCase {
  const char* name;
  Vec3 axis;            // in the limb's frame at rest (twist axis X, first swing axis Z)
  float torque;         // newton metres about axis
  float expectDegrees;  // signed turn about axis it ends at
};

// A limb hanging on a joint under a kinematic anchor: twist -30..60 degrees about X, swings 25
// and 40. Both nodes under parent when one is given.
class JointedLimb : public PhysicsTest {
 protected:
  Node& Limb(Node* parent = nullptr) {
    engine::Physics::SetGravity({});
    Node& anchor = Box("Anchor", {0, 2, 0}, {0.3f, 0.3f, 0.3f}, BodyKind::Kinematic);
    Node& limb = MakeNode("Limb", {0, 1.8f, 0});
    if (parent) {
      anchor.SetParent(parent);
      limb.SetParent(parent);
    }
    AddBody(limb, BodyKind::Dynamic);
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0, -0.3f, 0});
    capsule.SetHeight(0.6f);
    capsule.SetRadius(0.05f);
    auto& joint = limb.AddComponent<engine::CharacterJoint>();
    joint.SetConnectedBody(anchor.GetComponent<Rigidbody>());
    joint.SetAxis(Vec3::Right());
    joint.SetSwingAxis(Vec3::Forward());
    joint.SetLowTwistLimit(-30);
    joint.SetHighTwistLimit(60);
    joint.SetSwing1Limit(25);
    joint.SetSwing2Limit(40);
    Steps(1);
    EXPECT_TRUE(joint.connected());
    return limb;
  }
};

class JointLimits : public JointedLimb, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(JointLimits, LimbStopsAtItsLimit) {
  const LimitCase& c = GetParam();
  Node& limb = Limb();
  Rigidbody& body = *limb.GetComponent<Rigidbody>();
  for (int i = 0; i < 75; ++i) {
    body.AddTorque(c.axis * c.torque);
    Steps(1);
  }
  const engine::Quat q = limb.transform().rotation();
  const float along = Dot(Vec3{q.x, q.y, q.z}, c.axis);
  const float degrees = 2.0f * std::atan2(along, q.w) * 180.0f / 3.14159265f;
  EXPECT_NEAR(degrees, c.expectDegrees, 6.0f);
  EXPECT_LT(Distance(limb.transform().position(), {0, 1.8f, 0}), 0.02f)
      << "the joint holds the limb's root in place";
}

// A limb copied while it is held against a limit (half of a body cut mid-fall) keeps the limits of
// its original: pushed on, it stays at the stop instead of turning as far again.
TEST_F(JointedLimb, ACopiedJointMeasuresItsLimitsFromTheOriginalsRestPose) {
  Node& pair = MakeNode("Pair", {});
  Node& limb = Limb(&pair);
  auto twist = [](Node& n) {
    const engine::Quat q = n.transform().rotation();
    return 2.0f * std::atan2(q.x, q.w) * 180.0f / 3.14159265f;
  };
  auto push = [&](Node& n) {
    for (int i = 0; i < 75; ++i) {
      n.GetComponent<Rigidbody>()->AddTorque(Vec3::Right() * 2.0f);
      Steps(1);
    }
  };
  push(limb);
  ASSERT_NEAR(twist(limb), 60.0f, 6.0f);
  Node& copy = world().Instantiate(pair, {3, 0, 0}, {});
  Node& copiedLimb = *copy.Find("Limb");
  Steps(1);
  ASSERT_TRUE(copiedLimb.GetComponent<engine::CharacterJoint>()->connected());
  push(copiedLimb);
  EXPECT_NEAR(twist(copiedLimb), 60.0f, 6.0f)
      << "the copy measured its limits from the pose it was copied in";
}

INSTANTIATE_TEST_SUITE_P(Axes, JointLimits,
                         ::testing::Values(LimitCase{"TwistUpToHigh", {1, 0, 0}, 2, 60},
                                           LimitCase{"TwistDownToLow", {1, 0, 0}, -2, -30},
                                           LimitCase{"Swing1AboutTheSwingAxis", {0, 0, 1}, 2, 25},
                                           LimitCase{"Swing2AboutTheThirdAxis", {0, 1, 0}, -2, -40}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace physics_test
