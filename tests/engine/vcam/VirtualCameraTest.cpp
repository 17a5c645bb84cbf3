/*
 * Drives virtual-camera rigs through a running engine and checks what the real camera ends up
 * showing. The fixture's world holds one camera with a brain; a test adds rigs, changes their
 * fields or the target, steps the engine, then reads the camera's position, rotation or field of
 * view. Changes reach the camera only through a step, so each expectation about it follows one.
 * Steps last 1/60 s, which the frame counts for blending, damping and orbiting rely on. The axis
 * and noise maths are also tested on bare objects, with no world.
 */
#include "engine/vcam/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/MultiChannelNoise.h"
#include "engine/vcam/OrbitalTransposer.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

class VcamTest : public ::testing::Test {
 protected:
  VcamTest() {
    Node& camNode = te.world().CreateNode("Main Camera");
    camNode.SetTag("MainCamera");
    camera = &camNode.AddComponent<Camera>();
    brain = &camNode.AddComponent<CameraBrain>();
    target = &te.world().CreateNode("player");
  }

  // Priority is set after the component is already enabled, so the brain has to read it when the
  // engine steps. Among equal priorities, a later call gives the rig that wins.
  VirtualCamera& MakeVcam(const char* name, int priority, Vec3 position = {}) {
    Node& n = te.world().CreateNode(name);
    n.transform().SetPosition(position);
    VirtualCamera& v = n.AddComponent<VirtualCamera>();
    v.priority = priority;
    return v;
  }
  Vec3 camPos() const { return camera->transform().position(); }

  testing_support::TestEngine te;
  // These three point at objects owned by te's world and are valid only while it lives.
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  Node* target = nullptr;
};

TEST_F(VcamTest, BrainTakesHighestPriorityAndSwitchesWhenItIsDisabled) {
  VirtualCamera& low = MakeVcam("low", 5, {1, 0, 0});
  VirtualCamera& high = MakeVcam("high", 20, {2, 0, 0});
  low.fieldOfView = 40;
  high.fieldOfView = 70;
  // One step is enough to arrive at the new rig, so this test needs the brain's default switch to
  // be a cut, not a blend.
  te.Step();
  EXPECT_EQ(brain->liveCamera(), &high);
  EXPECT_TRUE(NearlyEqual(camPos(), {2, 0, 0}));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 70);

  high.SetEnabled(false);
  te.Step();
  EXPECT_EQ(brain->liveCamera(), &low);
  EXPECT_TRUE(NearlyEqual(camPos(), {1, 0, 0}));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 40);

  // Switching off the whole node must take the rig out of the choice just as disabling the
  // component does.
  low.node().SetActive(false);
  te.Step();
  EXPECT_EQ(brain->liveCamera(), nullptr);
  EXPECT_TRUE(NearlyEqual(camPos(), {1, 0, 0}));  // nothing live: the camera stays put
}

TEST_F(VcamTest, EqualPrioritiesPreferTheMostRecentlyEnabled) {
  VirtualCamera& a = MakeVcam("a", 10, {1, 0, 0});
  VirtualCamera& b = MakeVcam("b", 10, {2, 0, 0});
  te.Step();
  EXPECT_EQ(brain->liveCamera(), &b);
  // Off and on again makes a the latest to be enabled, though b was created after it.
  a.SetEnabled(false);
  a.SetEnabled(true);
  te.Step();
  EXPECT_EQ(brain->liveCamera(), &a);
  // Priority outranks recency: a was enabled last, yet 11 beats 10 at the next step.
  b.priority = 11;
  te.Step();
  EXPECT_EQ(brain->liveCamera(), &b);
}

// A second engine (a preview, a test's own scene) has its own rigs: the fixture's brain never
// goes to a rig of the other world, however high its priority, and the other world's brain never
// takes the fixture's.
TEST_F(VcamTest, BrainsPickOnlyTheVirtualCamerasOfTheirOwnWorld) {
  VirtualCamera& here = MakeVcam("here", 5, {1, 0, 0});
  testing_support::TestEngine other;
  Node& otherCamera = other.world().CreateNode("Other Camera");
  otherCamera.AddComponent<Camera>();
  auto& otherBrain = otherCamera.AddComponent<CameraBrain>();
  Node& rig = other.world().CreateNode("there");
  rig.transform().SetPosition({9, 0, 0});
  VirtualCamera& there = rig.AddComponent<VirtualCamera>();
  there.priority = 100;

  // Both rigs exist before either world steps, so a list shared between worlds would pull the
  // fixture's camera to priority 100 at x = 9.
  other.Step();
  te.Step();
  EXPECT_EQ(brain->liveCamera(), &here);
  EXPECT_TRUE(NearlyEqual(camPos(), {1, 0, 0}));
  EXPECT_EQ(otherBrain.liveCamera(), &there);
  EXPECT_EQ(VirtualCamera::HighestPriority(te.world()), &here);
  EXPECT_EQ(VirtualCamera::active(other.world()).size(), 1u);

  there.SetEnabled(false);
  other.Step();
  EXPECT_EQ(otherBrain.liveCamera(), nullptr);  // nothing live there: not the fixture's rig
}

TEST_F(VcamTest, BlendEasesBetweenCamerasOverTheBlendTime) {
  brain->defaultBlendTime = 1.0f;
  VirtualCamera& a = MakeVcam("a", 10, {0, 0, 0});
  te.Step();
  EXPECT_TRUE(NearlyEqual(camPos(), {0, 0, 0}));  // the first pick cuts
  VirtualCamera& b = MakeVcam("b", 20, {10, 0, 0});
  // Thirty frames are half of the one-second blend, where the easing should be about halfway: x
  // near 5 of 10.
  te.Frames(30);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(camPos().x, 5.0f, 0.5f);
  // 61 frames in all, one more than the blend needs, so rounding in the summed frame times cannot
  // leave it unfinished.
  te.Frames(31);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_TRUE(NearlyEqual(camPos(), {10, 0, 0}));
  (void)a;
  (void)b;
}

TEST_F(VcamTest, FollowOffsetInBindingFrames) {
  struct Case {
    TransposerBindingMode mode;
    Vec3 targetEuler;
    Vec3 expectedOffset;
  };
  // Offset {0, 2, -5} in each frame. A yaw of 90° takes +z to +x, so 5 behind becomes x = -5. A
  // pitch of 90° takes +z to -y and +y to +z, so 5 behind becomes y = 5 and 2 up becomes z = 2.
  const Case cases[] = {
      {TransposerBindingMode::WorldSpace, {0, 90, 0}, {0, 2, -5}},
      {TransposerBindingMode::LockToTarget, {0, 90, 0}, {-5, 2, 0}},              // behind a target facing +X
      {TransposerBindingMode::LockToTargetWithWorldUp, {30, 90, 0}, {-5, 2, 0}},  // pitch ignored
      {TransposerBindingMode::LockToTarget, {90, 0, 0}, {0, 5, 2}},  // target facing down: behind is up
  };
  for (const Case& c : cases) {
    VirtualCamera& v = MakeVcam("v", 10);
    auto& body = v.node().AddComponent<Transposer>();
    body.bindingMode = c.mode;
    body.followOffset = {0, 2, -5};
    // Without damping the full offset is reached in the single step below.
    body.damping = {0, 0, 0};
    v.follow = target;
    target->transform().SetPosition({3, 0, 4});
    target->transform().SetEulerAngles(c.targetEuler);
    te.Step();
    EXPECT_TRUE(NearlyEqual(camPos(), Vec3{3, 0, 4} + c.expectedOffset, 1e-3f))
        << static_cast<int>(c.mode) << " got " << camPos().ToString();
    // Removed at once, so the next case starts with no other rig competing at priority 10. Both v
    // and body are invalid from here on.
    te.world().DestroyImmediate(v.node());
  }
}

TEST_F(VcamTest, DampingLagsBehindAMovingTargetThenCatchesUp) {
  VirtualCamera& v = MakeVcam("v", 10);
  auto& body = v.node().AddComponent<Transposer>();
  body.bindingMode = TransposerBindingMode::WorldSpace;
  body.followOffset = {0, 0, -5};
  body.damping = {0.5f, 0.5f, 0.5f};
  v.follow = target;
  te.Step();  // goes live: placed without lag
  EXPECT_TRUE(NearlyEqual(camPos(), {0, 0, -5}));
  target->transform().SetPosition({10, 0, 0});
  te.Step();
  // A single step has to move the camera, but by less than half of the 10 m jump.
  EXPECT_GT(camPos().x, 0.0f);
  EXPECT_LT(camPos().x, 5.0f);
  te.Frames(30);  // 0.5 s: about 99 % of the way
  // The remaining 1 % of 10 m is about 0.1 m, inside the tolerance.
  EXPECT_NEAR(camPos().x, 10.0f, 0.15f);
}

TEST_F(VcamTest, LookAtFacesTheTarget) {
  VirtualCamera& v = MakeVcam("v", 10, {0, 5, -10});
  // There is no follow target or body, so the rig keeps its own position and only its rotation is
  // driven.
  v.lookAt = target;
  target->transform().SetPosition({4, 1, 6});
  te.Step();
  Vec3 expected = (Vec3{4, 1, 6} - Vec3{0, 5, -10}).Normalized();
  EXPECT_TRUE(NearlyEqual(camera->transform().forward(), expected, 1e-4f));
  // Through the camera, the target sits in the middle of the picture.
  Vec3 vp = camera->WorldToViewportPoint({4, 1, 6});
  EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
}

TEST_F(VcamTest, ForceCameraPositionPlacesTheCameraAtOnce) {
  VirtualCamera& v = MakeVcam("v", 10, {50, 50, 50});
  auto& body = v.node().AddComponent<Transposer>();
  body.bindingMode = TransposerBindingMode::WorldSpace;
  body.followOffset = {0, 3, -6};
  body.damping = {2, 2, 2};
  v.follow = target;
  te.Step();
  target->transform().SetPosition({20, 0, 0});
  Quat rot = Quat::Euler({20, 0, 0});
  // The forced position is exactly where the follow offset wants the camera, so the next step has
  // no distance left to damp. Without this call, damping of 2 would leave the camera lagging far
  // behind the 20 m jump.
  v.ForceCameraPosition(target->transform().position() + body.followOffset, rot);
  te.Step();
  EXPECT_TRUE(NearlyEqual(camPos(), {20, 3, -6}, 1e-4f));
  EXPECT_LT(Angle(camera->transform().rotation(), rot), 1e-2f);
}

TEST_F(VcamTest, OrbitalAxisInputTurnsTheCameraAroundTheTarget) {
  VirtualCamera& v = MakeVcam("v", 10);
  auto& orbit = v.node().AddComponent<OrbitalTransposer>();
  orbit.bindingMode = TransposerBindingMode::WorldSpace;
  orbit.followOffset = {0, 0, -10};
  orbit.damping = {0, 0, 0};
  orbit.horizontalAxis.maxSpeed = 90;  // degrees per second at input 1
  v.follow = target;
  v.lookAt = target;
  ASSERT_EQ(v.GetBody<OrbitalTransposer>(), &orbit);
  te.Step();
  EXPECT_TRUE(NearlyEqual(camPos(), {0, 0, -10}, 1e-3f));

  orbit.horizontalAxis.inputAxisValue = 1;
  // 60 frames at 90° per second add 90° to the axis. The offset {0, 0, -10} turned by that yaw is
  // {-10, 0, 0}, still 10 from the target.
  te.Frames(60);  // a quarter turn: from behind to the target's left (-X)
  EXPECT_NEAR(orbit.horizontalAxis.value, 90, 0.01f);
  EXPECT_NEAR(Distance(camPos(), {0, 0, 0}), 10, 1e-3f);
  EXPECT_LT(camPos().x, -9.9f);
  EXPECT_TRUE(NearlyEqual(camera->transform().forward(), Vec3{1, 0, 0}, 0.05f));

  // Input goes back to zero first, so the step adds nothing to the value set by hand. Wrapping 180
  // to -180 would give the same view but change the stored value, which the exact check catches.
  orbit.horizontalAxis.inputAxisValue = 0;
  orbit.horizontalAxis.value = orbit.horizontalAxis.maxValue;
  te.Step();
  EXPECT_FLOAT_EQ(orbit.horizontalAxis.value, 180);  // set to the end, kept at the end
  EXPECT_TRUE(NearlyEqual(camPos(), {0, 0, 10}, 1e-3f));
}

TEST(AxisStateTest, WrapsOrClampsPastTheEnds) {
  struct Case {
    bool wrap;
    float start, input, seconds, expected;
  };
  // Full input moves the default axis 300° per second, so 0.1 s is 30°. Going down, -170 - 30 =
  // -200 wraps to 160, or stops at -180 when clamped. Input 0.05 for a whole second gives 15°.
  const Case cases[] = {
      {true, 170, 1, 0.1f, -160},  // 170 + 30 = 200 wraps to -160
      {true, -170, -1, 0.1f, 160},   {false, 170, 1, 0.1f, 180},
      {false, -170, -1, 0.1f, -180}, {true, 0, 0.05f, 1, 15},  // an idle orbit's steady input
  };
  for (const Case& c : cases) {
    AxisState axis;
    axis.wrap = c.wrap;
    axis.value = c.start;
    axis.inputAxisValue = c.input;
    axis.Update(c.seconds);
    EXPECT_NEAR(axis.value, c.expected, 1e-3f) << c.start << " wrap " << c.wrap;
  }
}

TEST_F(VcamTest, NoiseShakesOnlyTheOutputAndGainZeroStopsIt) {
  VirtualCamera& v = MakeVcam("v", 10, {0, 0, -10});
  auto& noise = v.node().AddComponent<MultiChannelNoise>();
  noise.positionAmplitude = {0.5f, 0.5f, 0};
  noise.rotationAmplitude = {2, 2, 0};
  noise.amplitudeGain = 0;
  for (int i = 0; i < 20; ++i) {
    te.Step();
    // Tolerance 0: with no gain the noise must add exactly nothing, not merely very little.
    ASSERT_TRUE(NearlyEqual(camPos(), {0, 0, -10}, 0));
    ASSERT_LT(Angle(camera->transform().rotation(), Quat::Identity()), 1e-3f);
  }

  noise.amplitudeGain = 3;
  float maxShift = 0, maxAngle = 0;
  for (int i = 0; i < 60; ++i) {
    te.Step();
    maxShift = std::max(maxShift, Distance(camPos(), {0, 0, -10}));
    maxAngle = std::max(maxAngle, Angle(camera->transform().rotation(), Quat::Identity()));
  }
  EXPECT_GT(maxShift, 0.01f);
  // Each axis can shift by at most gain × amplitude, 3 × 0.5 = 1.5; x and y together reach at most
  // 1.5 × √2, about 2.12.
  EXPECT_LE(maxShift, 3 * 0.5f * std::sqrt(2.0f) + 1e-3f);
  EXPECT_GT(maxAngle, 0.05f);
  // The rig's node is untouched: the shake does not build up.
  EXPECT_TRUE(NearlyEqual(v.transform().position(), {0, 0, -10}, 0));

  noise.amplitudeGain = 0;
  te.Step();
  // The shake ends within one step and leaves no offset behind.
  EXPECT_TRUE(NearlyEqual(camPos(), {0, 0, -10}, 0));
}

TEST(MultiChannelNoiseTest, SameSeedSameShakeAndStaysWithinAmplitude) {
  for (NoiseType type : {NoiseType::Perlin, NoiseType::Sine}) {
    MultiChannelNoise a, b, c;
    for (MultiChannelNoise* n : {&a, &b, &c}) {
      n->type = type;
      n->positionAmplitude = {1, 1, 1};
    }
    a.SetSeed(11);
    b.SetSeed(11);
    c.SetSeed(12);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
      // All three advance by the same time, so a difference between them can come only from the
      // seed.
      for (MultiChannelNoise* n : {&a, &b, &c}) n->Advance(0.037f);
      Vec3 pa = a.PositionOffset();
      ASSERT_EQ(pa, b.PositionOffset());
      // Different seeds may still agree at single samples, so one difference anywhere in the 200
      // is enough.
      differs = differs || !(pa == c.PositionOffset());
      ASSERT_LE(std::fabs(pa.x), 1.0f + 1e-4f);
      ASSERT_LE(std::fabs(pa.y), 1.0f + 1e-4f);
    }
    EXPECT_TRUE(differs);
  }
}

TEST_F(VcamTest, CopiedRigFollowsTheCopiedTarget) {
  Node& rig = te.world().CreateNode("rig");
  Node& child = te.world().CreateNode("anchor", &rig);
  auto& v = rig.AddComponent<VirtualCamera>();
  // The target lies inside the rig's own subtree, so instantiating must redirect the reference to
  // the copy's anchor; keeping the old pointer would leave the copy aiming at the original's
  // child.
  v.lookAt = &child;
  Node& copy = te.world().Instantiate(rig);
  auto* vc = copy.GetComponent<VirtualCamera>();
  ASSERT_NE(vc, nullptr);
  EXPECT_EQ(vc->lookAt.Get(), copy.Find("anchor"));
}

}  // namespace
}  // namespace engine
