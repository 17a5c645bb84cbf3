// Rigid bodies: gravity, forces and torques in each mode, kinematic bodies following their nodes,
// dynamic bodies driving theirs, sleeping, the cap on how fast overlaps are pushed apart, the cap
// on how fast a body turns, and friction.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Node;
using engine::Rigidbody;

// Dereferences the lookup without a check, so it may only be given nodes that carry a Rigidbody.
Rigidbody& BodyOf(Node& n) {
  return *n.GetComponent<Rigidbody>();
}

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndDrivesItsNode) {
  Node& ball = Sphere("Ball", {0, 10, 0}, 0.5f, BodyKind::Dynamic);
  Node& floater = Sphere("Floater", {5, 10, 0}, 0.5f, BodyKind::Dynamic);
  BodyOf(floater).SetUseGravity(false);
  Seconds(1);
  // Fifty steps of 0.02 s fall 9.81 × 0.02² × 50 × 51 / 2 = 5.00 m.
  EXPECT_NEAR(ball.transform().position().y, 5.0f, 0.02f);
  // Fifty steps each add 9.81 × 0.02 m/s, so after one second the speed is 9.81 m/s.
  EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f, 0.01f);
  // Exact equality, with no tolerance: after a step the node holds the very position its body
  // reports.
  EXPECT_EQ(BodyOf(ball).position(), ball.transform().position());
  EXPECT_TRUE(engine::NearlyEqual(floater.transform().position(), {5, 10, 0}));

  // Gravity now points along Z only, so the ball gains 2 m/s there in a second and keeps the 9.81
  // m/s it already had downwards. The floater must stay put under the new gravity as well, because
  // its opt-out is not tied to one gravity value.
  engine::Physics::SetGravity({0, 0, -2});
  Seconds(1);
  EXPECT_NEAR(BodyOf(ball).velocity().z, -2.0f, 0.01f) << "a new gravity reaches bodies already falling";
  EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f, 0.01f);
  EXPECT_TRUE(engine::NearlyEqual(floater.transform().position(), {5, 10, 0}));
}

struct PushCase {
  const char* name;
  ForceMode mode;
  // Both expectations are speeds reached from rest after a single step of 0.02 s.
  float linear;   // m/s after one step of AddForce((4, 0, 0)) on 2 kg
  float angular;  // rad/s after one step of AddTorque((0, 1, 0)) on a 2 kg ball of 0.5 m (I = 0.2)
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

// Force and torque go to two separate balls, so that neither reading can be disturbed by the other
// push.
TEST_P(ForceModes, ChangeVelocityByTheirUnits) {
  const PushCase& c = GetParam();
  engine::Physics::SetGravity({});
  Node& a = Sphere("A", {}, 0.5f, BodyKind::Dynamic);
  Node& b = Sphere("B", {5, 0, 0}, 0.5f, BodyKind::Dynamic);
  BodyOf(a).SetMass(2);
  BodyOf(b).SetMass(2);
  // Without angular drag the spin read after the step comes from the torque alone.
  BodyOf(b).SetAngularDrag(0);
  Steps(1);
  BodyOf(a).AddForce({4, 0, 0}, c.mode);
  BodyOf(b).AddTorque({0, 1, 0}, c.mode);
  Steps(1);
  EXPECT_NEAR(BodyOf(a).velocity().x, c.linear, c.linear * 1e-3f);
  EXPECT_NEAR(BodyOf(b).angularVelocity().y, c.angular, c.angular * 1e-3f);
  // No new push is made before this step. A force that stayed queued would double the speed, for
  // example from 0.04 to 0.08 m/s in the Force case.
  Steps(1);
  EXPECT_NEAR(BodyOf(a).velocity().x, c.linear, c.linear * 1e-3f) << "a force lasts one step";
}

// Force divides by mass or inertia and multiplies by the step: 4 / 2 × 0.02 = 0.04 and 1 / 0.2 ×
// 0.02 = 0.1. Acceleration only multiplies by the step: 0.08 and 0.02. Impulse only divides: 4 / 2
// = 2 and 1 / 0.2 = 5. VelocityChange does neither, so 4 and 1 arrive unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(PushCase{"Force", ForceMode::Force, 0.04f, 0.1f},
                                           PushCase{"Acceleration", ForceMode::Acceleration, 0.08f, 0.02f},
                                           PushCase{"Impulse", ForceMode::Impulse, 2.0f, 5.0f},
                                           PushCase{"VelocityChange", ForceMode::VelocityChange, 4.0f, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, KinematicBodyFollowsItsNodeAndIgnoresForces) {
  Node& mover = Box("Mover", {}, {1, 1, 1}, BodyKind::Kinematic);
  Rigidbody& body = BodyOf(mover);
  mover.transform().SetPosition({1, 2, 3});
  Steps(1);
  EXPECT_EQ(body.position(), (Vec3{1, 2, 3}));
  // An impulse would throw a dynamic body at once. Five steps later the kinematic one must still
  // be where its node was put.
  body.AddForce({100, 0, 0}, ForceMode::Impulse);
  Steps(5);
  EXPECT_TRUE(engine::NearlyEqual(mover.transform().position(), {1, 2, 3}));
  // A kinematic body reports itself awake even after several steps without moving.
  EXPECT_FALSE(body.IsSleeping());

  // The other direction: here the body is given the pose, and the next step carries it over to the
  // node.
  body.MovePosition({4, 0, 0});
  body.MoveRotation(engine::Quat::Euler({0, 90, 0}));
  Steps(1);
  EXPECT_TRUE(engine::NearlyEqual(mover.transform().position(), {4, 0, 0}));
  EXPECT_LT(engine::Angle(mover.transform().rotation(), engine::Quat::Euler({0, 90, 0})), 0.01f);
  EXPECT_TRUE(engine::NearlyEqual(body.position(), {4, 0, 0}));
}

TEST_F(PhysicsTest, PlacingADynamicNodeTeleportsItsBodyKeepingItsVelocity) {
  engine::Physics::SetGravity({});
  Node& ball = Sphere("Ball", {}, 0.5f, BodyKind::Dynamic);
  BodyOf(ball).SetVelocity({1, 0, 0});
  Steps(5);
  // Writing the node's position moves the body before the step integrates. The step then adds 1
  // m/s × 0.02 s, which is why 10.02 is expected and not 10.
  ball.transform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 10.02f, 1e-3f);
  EXPECT_NEAR(BodyOf(ball).velocity().x, 1.0f, 1e-3f);
  // On a dynamic body MovePosition acts as the same kind of jump: -3 + 0.02 = -2.98, with the
  // velocity still in force.
  BodyOf(ball).MovePosition({-3, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, -2.98f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyTurnedDynamicStartsFromTheVelocityGivenToIt) {
  Node& ball = Sphere("Ball", {}, 0.5f, BodyKind::Kinematic);
  Rigidbody& body = BodyOf(ball);
  body.SetUseGravity(false);
  // Each step moves the node 0.06 m, so ten steps leave it at x = 0.6.
  for (int i = 1; i <= 10; ++i) {
    ball.transform().SetPosition({0.06f * i, 0, 0});  // dragged at 3 m/s
    Steps(1);
  }
  // The body reports zero although its node has been moving: the velocity is what was set on it,
  // not what its motion would suggest.
  EXPECT_EQ(body.velocity(), Vec3{});
  body.SetIsKinematic(false);
  Seconds(0.5f);
  EXPECT_NEAR(ball.transform().position().x, 0.6f, 1e-3f) << "dragging a node gives its body no momentum";

  body.SetIsKinematic(true);
  // A velocity set while kinematic is stored but moves nothing. It takes effect when the body
  // turns dynamic, and half a second at 2 m/s then gives the 1 m expected below.
  body.SetVelocity({0, 0, 2});
  Seconds(0.5f);
  EXPECT_NEAR(ball.transform().position().z, 0.0f, 1e-3f) << "still kinematic";
  body.SetIsKinematic(false);
  Seconds(0.5f);
  EXPECT_NEAR(ball.transform().position().z, 1.0f, 0.01f);
  EXPECT_NEAR(body.velocity().z, 2.0f, 0.01f);
}

TEST_F(PhysicsTest, BodyAtRestFallsAsleepAndWakesWhenPushed) {
  Ground();
  // The crate's underside starts 0.1 m above the floor, so it has to land before it can come to
  // rest.
  Node& crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1}, BodyKind::Dynamic);
  Rigidbody& body = BodyOf(crate);
  Seconds(3);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(physics()->activeBodyCount(), 0u);
  body.AddForce({0, 5, 0}, ForceMode::Impulse);
  // Checked before any step runs: the push itself wakes the body.
  EXPECT_FALSE(body.IsSleeping());
  Steps(10);
  EXPECT_GT(crate.transform().position().y, 1.0f);
  // Long enough for the crate to rise, land again and stay still until it falls asleep.
  Seconds(4);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  // Sleep takes effect at once, without waiting for the body to be still for a while, and leaves
  // it with no velocity.
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(body.velocity(), Vec3{});
}

struct DepenetrationCase {
  const char* name;
  float limit;          // m/s; 0: the default (no limit)
  float maxSeparation;  // metres the overlap may shrink by in 0.2 s
  float minSeparation;
  // The cap holds for the speed at which the two move apart.
};

class Depenetration : public PhysicsTest, public ::testing::WithParamInterface<DepenetrationCase> {};

TEST_P(Depenetration, OverlappingBodiesSeparateNoFasterThanTheirLimit) {
  const DepenetrationCase& c = GetParam();
  engine::Physics::SetGravity({});
  // Two unit boxes overlapping by 0.6 m.
  Node& a = Box("A", {-0.2f, 0, 0}, {1, 1, 1}, BodyKind::Dynamic);
  Node& b = Box("B", {0.2f, 0, 0}, {1, 1, 1}, BodyKind::Dynamic);
  // Zero stands for the default here, so the setter is not called at all in that case.
  if (c.limit > 0) {
    BodyOf(a).SetMaxDepenetrationVelocity(c.limit);
    BodyOf(b).SetMaxDepenetrationVelocity(c.limit);
  }
  Seconds(0.2f);
  // The centres start 0.4 m apart, so what exceeds that is the distance the boxes have moved
  // apart.
  const float grown = (b.transform().position().x - a.transform().position().x) - 0.4f;
  EXPECT_LE(grown, c.maxSeparation);
  EXPECT_GE(grown, c.minSeparation);
  // With a cap, neither the push nor what remains of it may leave the box faster than the cap.
  // Without one, 100 m/s is only a bound against the bodies being flung away.
  EXPECT_LE(BodyOf(b).velocity().x, c.limit > 0 ? c.limit + 1e-3f : 100.0f);
}

// The unlimited pair must undo at least 0.4 m of its 0.6 m overlap in the same 0.2 s, and may
// drift beyond it, since nothing slows the boxes once they are clear.
INSTANTIATE_TEST_SUITE_P(Limits, Depenetration,
                         ::testing::Values(DepenetrationCase{"Unlimited", 0, 1.0f, 0.4f},
                                           // Apart at 0.1 m/s: 0.02 m in 0.2 s.
                                           DepenetrationCase{"Gentle", 0.1f, 0.025f, 0.015f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, DragSlowsExponentially) {
  engine::Physics::SetGravity({});
  Node& ball = Sphere("Ball", {}, 0.5f, BodyKind::Dynamic);
  BodyOf(ball).SetDrag(1);
  BodyOf(ball).SetVelocity({10, 0, 0});
  Seconds(1);
  // 10 / e is 3.68 m/s. Simply taking off 2% in each of the 50 steps would give 3.64, which the
  // tolerance of 0.01 rejects.
  EXPECT_NEAR(BodyOf(ball).velocity().x, 10.0f * std::exp(-1.0f), 0.01f);
}

struct WallCase {
  const char* name;
  // None gives a collider without a body, the static wall.
  BodyKind wall;
};

class FastBody : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(FastBody, StopsAtAThinWallThatDoesNotMove) {
  engine::Physics::SetGravity({});
  // 60 m/s is 1.2 m a step: ten times the ball's width, twenty times the wall's thickness.
  Box("Wall", {5, 0, 0}, {0.05f, 4, 4}, GetParam().wall);
  Node& ball = Sphere("Ball", {}, 0.05f, BodyKind::Dynamic);
  BodyOf(ball).SetVelocity({60, 0, 0});
  // With nothing in the way the ball would be 30 m along by now.
  Seconds(0.5f);
  EXPECT_LT(ball.transform().position().x, 5.0f) << "it passed through the wall";
}

INSTANTIATE_TEST_SUITE_P(Walls, FastBody,
                         ::testing::Values(WallCase{"Static", BodyKind::None},
                                           WallCase{"Kinematic", BodyKind::Kinematic}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, BodySpinsAboutTheCentreOfItsColliders) {
  engine::Physics::SetGravity({});
  Node& rig = MakeNode("Rig", {2, 0, 0});
  Rigidbody& body = *AddBody(rig, BodyKind::Dynamic);
  Node& weight = world().CreateNode("Weight", &rig);
  // The only collider sits 1 m along Z from the rig's origin, so the centre of mass is at (2, 0,
  // 1) and not at the rig itself.
  weight.transform().SetLocalPosition({0, 0, 1});
  weight.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  EXPECT_TRUE(engine::NearlyEqual(body.worldCenterOfMass(), {2, 0, 1}));
  body.SetAngularVelocity({0, 3, 0});
  // Up to 1.5 rad of turn about a centre 1 m away moves the origin by about 1.36 m, well over the
  // half metre asked for below.
  Seconds(0.5f);
  EXPECT_TRUE(engine::NearlyEqual(body.worldCenterOfMass(), {2, 0, 1}, 1e-3f));
  EXPECT_TRUE(engine::NearlyEqual(weight.transform().position(), {2, 0, 1}, 1e-3f));
  EXPECT_GT(Distance(rig.transform().position(), {2, 0, 0}), 0.5f) << "the node's origin swings round it";
}

TEST_F(PhysicsTest, ValuesSetBeforeTheBodyIsEnabledApplyWhenItJoins) {
  engine::Physics::SetGravity({});
  Node& ball = MakeNode("Ball");
  // Switched off before the components are added, so the body is set up while it is outside the
  // simulation.
  ball.SetActive(false);
  Rigidbody& body = *AddBody(ball, BodyKind::Dynamic);
  ball.AddComponent<engine::SphereCollider>();
  body.SetVelocity({2, 0, 0});
  // The value reads back before the body has joined, and after joining it carries the ball 2 × 0.5
  // = 1 m.
  EXPECT_EQ(body.velocity(), (Vec3{2, 0, 0}));
  ball.SetActive(true);
  Seconds(0.5f);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-3f);
  ball.SetActive(false);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-3f) << "a body leaving the world keeps its last velocity";
}

struct TurnCase {
  const char* name;
  float cap;       // rad/s set with SetMaxAngularVelocity; 0: left at the default
  float impulse;   // N m s about Y on a 2 kg ball of 0.5 m (I = 0.2)
  float expected;  // rad/s after the next step
};

class AngularSpeedCap : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(AngularSpeedCap, BodyTurnsNoFasterThanItsCap) {
  const TurnCase& c = GetParam();
  engine::Physics::SetGravity({});
  Node& ball = Sphere("Ball", {}, 0.5f, BodyKind::Dynamic);
  Rigidbody& body = BodyOf(ball);
  body.SetMass(2);
  body.SetAngularDrag(0);
  // The test is for zero and not for a positive number, so that -1 and NaN do reach the setter.
  // NaN compares unequal to zero.
  if (c.cap != 0) body.SetMaxAngularVelocity(c.cap);
  Steps(1);
  body.AddTorque({0, c.impulse, 0}, ForceMode::Impulse);
  Steps(1);
  // Length and Y component must both match: together they show that the cap shortens the spin and
  // leaves its axis alone.
  EXPECT_NEAR(body.angularVelocity().Length(), c.expected, c.expected * 1e-3f);
  EXPECT_NEAR(body.angularVelocity().y, c.expected, c.expected * 1e-3f) << "slowed, not turned";
  // Another second without torque or drag: the speed must neither creep down nor rise again.
  Seconds(1);
  EXPECT_NEAR(body.angularVelocity().y, c.expected, c.expected * 1e-3f);
}

// The uncapped speed is the impulse over 0.2: 1 gives 5 rad/s and 50 gives 250. The default cap of
// 7 therefore leaves the first alone and cuts the second, a cap of 300 lets all 250 through, and a
// cap of 2 cuts 5 down to 2.
INSTANTIATE_TEST_SUITE_P(Caps, AngularSpeedCap,
                         ::testing::Values(TurnCase{"BelowTheDefault", 0, 1, 5},
                                           TurnCase{"AboveTheDefault", 0, 50, 7},
                                           TurnCase{"RaisedCap", 300, 50, 250},
                                           TurnCase{"LoweredCap", 2, 1, 2},
                                           // Not a speed: ignored, the default holds.
                                           TurnCase{"NegativeCapIgnored", -1, 50, 7},
                                           TurnCase{"NaNCapIgnored", std::nanf(""), 50, 7}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A box pushed across the floor at 5 m/s stops after v² / (2 μ g) = 2.12 m with a friction of 0.6
// (Bullet's own default, 0.25 between two surfaces, would let it slide 5.1 m).
TEST_F(PhysicsTest, BoxSlidingOnTheFloorStopsByFriction) {
  Ground();
  Node& box = Box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
  // Lets the box settle on the floor first, so that friction acts from the start of the slide.
  Steps(5);
  BodyOf(box).SetVelocity({5, 0, 0});
  // Friction slows the box by 0.6 × 9.81 = 5.9 m/s², so it stops after about 0.85 s and the rest
  // of the time shows that it stays stopped.
  Seconds(1.5f);
  EXPECT_NEAR(box.transform().position().x, 2.12f, 0.25f);
  EXPECT_LT(BodyOf(box).velocity().Length(), 0.05f);
}

}  // namespace
}  // namespace physics_test
