// Sampling clips at keyframes and between them, looping and clamping, root motion across loops,
// and the repairs made to keys that arrive out of order.
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/animation/AnimationClip.h"

namespace animation_test {
namespace {

// One row of the table: a time in seconds, which may lie outside the clip, and the pose expected
// there. Yaw is in degrees.
struct SampleCase {
  const char* label;
  bool loop;
  float seconds;
  float expectedYaw;
  Vec3 expectedPosition;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.label;
}

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, GivesTheInterpolatedPose) {
  // Keys at 0, 0.5 and 1 s: yaw 0 -> 60 -> 90 degrees, height 0 -> 1 -> 1.
  AnimationClip clip;
  clip.length = 1;
  clip.loop = GetParam().loop;
  clip.curves.push_back(
      {"Spine",
       {{0, Quat::Euler({0, 0, 0})}, {0.5f, Quat::Euler({0, 60, 0})}, {1, Quat::Euler({0, 90, 0})}},
       {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 1, 0}}}});
  // Sampling needs a time within the clip, so the raw seconds are converted first. For this
  // looping 1 s clip, 1.25 becomes 0.25 and -0.25 becomes 0.75.
  const float t = clip.ClipTime(GetParam().seconds);
  // Between keys the result depends on the two neighbours: 0.25 s is half-way from 0 to 60
  // degrees, giving 30, and 0.75 s is half-way from 60 to 90, giving 75.
  EXPECT_NEAR(YawOf(AnimationClip::Sample(clip.curves[0].rotations, t)), GetParam().expectedYaw, 0.05f);
  EXPECT_TRUE(
      engine::NearlyEqual(AnimationClip::Sample(clip.curves[0].positions, t), GetParam().expectedPosition))
      << AnimationClip::Sample(clip.curves[0].positions, t).ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClipSampling,
    ::testing::Values(SampleCase{"first key", false, 0, 0, {0, 0, 0}},
                      SampleCase{"middle key", false, 0.5f, 60, {0, 1, 0}},
                      SampleCase{"last key", false, 1, 90, {0, 1, 0}},
                      SampleCase{"quarter: slerp half-way to the middle key", false, 0.25f, 30, {0, 0.5f, 0}},
                      SampleCase{"three quarters", false, 0.75f, 75, {0, 1, 0}},
                      SampleCase{"past the end holds the last key", false, 3, 90, {0, 1, 0}},
                      SampleCase{"before the start holds the first key", false, -1, 0, {0, 0, 0}},
                      SampleCase{"looping wraps into the next pass", true, 1.25f, 30, {0, 0.5f, 0}},
                      SampleCase{"looping backwards wraps from the end", true, -0.25f, 75, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<SampleCase>& tc) { return CaseName(tc.param.label); });

TEST(ClipSanitize, SortsKeysAndRepairsZeroRotations) {
  engine::Log::ClearCaptured();
  AnimationClip clip;
  clip.name = "Wave";
  clip.length = -2;
  // The keys are listed with time 1 before time 0, and the rotation at time 0 is all zeros, which
  // is no rotation at all.
  clip.curves.push_back(
      {"Arm", {{1, Quat::Euler({0, 90, 0})}, {0, Quat{0, 0, 0, 0}}}, {{1, {1, 0, 0}}, {0, {}}}});
  clip.Sanitize("test");
  EXPECT_EQ(clip.length, 0);
  ASSERT_EQ(clip.curves[0].rotations.size(), 2u);
  // After sorting, the broken key comes first, so index 0 is where the repaired identity must be.
  EXPECT_EQ(clip.curves[0].rotations[0].time, 0);
  EXPECT_EQ(clip.curves[0].rotations[0].value, Quat::Identity());
  EXPECT_EQ(clip.curves[0].positions[0].time, 0) << "positions are sorted even when rotations were too";
  int mentions = 0;
  // The comparison adds 1 for each message that names the clip and 0 for the others.
  for (const auto& e : engine::Log::Captured())
    mentions += e.message.find("clip 'Wave'") != std::string::npos;
  EXPECT_EQ(mentions, 3) << "length, order and the zero rotation are each reported";
}

TEST(ClipRootMotion, AccumulatesAcrossLoopsAndRetracesBackwards) {
  // Walks 2 m forward per 1 s pass.
  AnimationClip clip;
  clip.length = 1;
  clip.loop = true;
  clip.rootPositions = {{0, {0, 0, 0}}, {1, {0, 0, 2}}};
  Vec3 dp;
  Quat dr;
  // The span covers 0.1 s before the wrap and 0.1 s after it, at 2 m/s: 0.2 + 0.2 = 0.4.
  // Subtracting the two wrapped positions would give 0.2 - 1.8 = -1.6 instead.
  clip.RootMotionDelta(0.9f, 1.1f, dp, dr);
  EXPECT_TRUE(engine::NearlyEqual(dp, {0, 0, 0.4f})) << "across the wrap: " << dp.ToString();
  // Both ends fall at the same point of the clip, so only counting the whole passes between them
  // gives 3 * 2 = 6 m.
  clip.RootMotionDelta(0.5f, 3.5f, dp, dr);
  EXPECT_TRUE(engine::NearlyEqual(dp, {0, 0, 6})) << "three whole passes: " << dp.ToString();
  // The first span with its ends swapped must give the same distance with the opposite sign.
  clip.RootMotionDelta(1.1f, 0.9f, dp, dr);
  EXPECT_TRUE(engine::NearlyEqual(dp, {0, 0, -0.4f})) << dp.ToString();

  // Turning 90 degrees per pass while walking: the second pass walks along the turned forward.
  AnimationClip turn = clip;
  turn.rootPositions = {{0, {0, 0, 0}}, {1, {0, 0, 1}}};
  turn.rootRotations = {{0, Quat::Identity()}, {1, Quat::Euler({0, 90, 0})}};
  turn.RootMotionDelta(0, 2, dp, dr);
  const Vec3 secondLeg = Quat::Euler({0, 90, 0}) * Vec3{0, 0, 1};
  EXPECT_NEAR(YawOf(dr), 180, 0.1f);
  // Taking off the first metre along z leaves the second pass. Had the walk not turned, the
  // remainder would be (0, 0, 1), at right angles to secondLeg, and the dot product would be 0.
  EXPECT_GT(Dot(dp - Vec3{0, 0, 1}, secondLeg), 0.5f) << dp.ToString();
}

}  // namespace
}  // namespace animation_test
