// Slow motion over the global time scale: the eases, their clamps, their timing in real time, and
// what happens when requests interrupt each other or the manager goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"
#include "utilities/TimeManager.h"

namespace {

using engine::Time;
using ZelvoGames::Internal::Utilities::TimeManager;

// Frames of 1/16 s: every sum of frame times below is exact in float.
constexpr double kFrame = 1.0 / 16.0;

class TimeManagerTest : public ::testing::Test {
 protected:
  TimeManagerTest() {
    t.LoadScene([](engine::World&) {});
    manager = &TimeManager::Instance();
  }
  // Requests made before the first frame start with a last-frame duration of 0, so t counts
  // exactly the real time that passed since the request.
  void Frames(int n, double seconds = kFrame) { t.Frames(n, seconds); }

  testing_support::TestEngine t;
  TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, CreationSetsNormalTime) {
  t.LoadScene([](engine::World&) {});  // the first manager goes with its scene
  Time::SetTimeScale(0.2f);
  Time::SetFixedDeltaTime(0.004f);
  TimeManager::Instance();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, SlowMotionInEasesLinearlyInRealTimeAndHoldsTheTarget) {
  manager->SlowMotionIn(0.2f, 0.5f);
  EXPECT_TRUE(manager->slowmo);
  Frames(4);  // 0.25 s
  EXPECT_NEAR(Time::TimeScale(), 0.6f, 1e-6);
  EXPECT_NEAR(Time::FixedDeltaTime(), 0.012f, 1e-7);
  Frames(4);  // 0.5 s
  EXPECT_NEAR(Time::TimeScale(), 0.2f, 1e-6);
  EXPECT_NEAR(Time::FixedDeltaTime(), 0.004f, 1e-7);
  Frames(20);
  EXPECT_NEAR(Time::TimeScale(), 0.2f, 1e-6);
  EXPECT_NEAR(Time::FixedDeltaTime(), 0.004f, 1e-7);
  EXPECT_TRUE(manager->slowmo);
}

struct EaseInCase {
  const char* name;
  float startScale;
  float target;
  float easeIn;
  float endScale;
  float endFixedStep;
};

class SlowMotionInEnds : public TimeManagerTest, public ::testing::WithParamInterface<EaseInCase> {};

TEST_P(SlowMotionInEnds, AtTheClampedTargetOrUnchanged) {
  const EaseInCase& c = GetParam();
  Time::SetTimeScale(c.startScale);
  manager->SlowMotionIn(c.target, c.easeIn);
  Frames(20);
  EXPECT_NEAR(Time::TimeScale(), c.endScale, 1e-6);
  EXPECT_NEAR(Time::FixedDeltaTime(), c.endFixedStep, 1e-7);
  EXPECT_TRUE(manager->slowmo);
}

INSTANTIATE_TEST_SUITE_P(Targets, SlowMotionInEnds,
                         ::testing::Values(EaseInCase{"AboveOne", 0.5f, 2.0f, 0.5f, 1.0f, 0.02f},
                                           EaseInCase{"Negative", 0.5f, -1.0f, 0.5f, 0.0f, 0.0f},
                                           // No ease: neither the scale nor the fixed step is touched.
                                           EaseInCase{"ZeroDuration", 0.5f, 0.2f, 0.0f, 0.5f, 0.02f},
                                           EaseInCase{"NegativeDuration", 0.5f, 0.2f, -1.0f, 0.5f, 0.02f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(TimeManagerTest, SlowMotionOutWithoutEaseClearsSlowmoAtOnceAndKeepsTheScale) {
  manager->SlowMotionIn(0.2f, 0.5f);
  Frames(10);
  manager->SlowMotionOut(0);
  EXPECT_FALSE(manager->slowmo);
  Frames(5);
  EXPECT_NEAR(Time::TimeScale(), 0.2f, 1e-6);
}

TEST_F(TimeManagerTest, SlowMotionOutDuringEaseInStopsItAndEasesBackFromTheScaleReached) {
  manager->SlowMotionIn(0.2f, 0.5f);
  Frames(4);
  ASSERT_NEAR(Time::TimeScale(), 0.6f, 1e-6);
  manager->SlowMotionOut(0.5f);
  // Its first step counts the frame that just ended: u = 1/8.
  EXPECT_NEAR(Time::TimeScale(), 0.65f, 1e-6);
  Frames(4);  // u = 5/8
  EXPECT_NEAR(Time::TimeScale(), 0.85f, 1e-6) << "the ease-in must no longer pull the scale down";
  EXPECT_TRUE(manager->slowmo);
  Frames(4);  // 1 is reached at u = 1; slowmo clears at the step after
  EXPECT_NEAR(Time::TimeScale(), 1.0f, 1e-6);
  EXPECT_NEAR(Time::FixedDeltaTime(), 0.02f, 1e-7);
  EXPECT_FALSE(manager->slowmo);
  Frames(10);
  EXPECT_NEAR(Time::TimeScale(), 1.0f, 1e-6);
}

TEST_F(TimeManagerTest, SlowMotionInOutEasesInHoldsThenEndsAtExactlyOne) {
  constexpr double kStep = 0.05;  // 0.05f sums to exactly 0.2f in four frames
  manager->SlowMotionInOut(0.3f, 1.0f, 0.2f, 0.2f);
  EXPECT_TRUE(manager->slowmo);
  // Each step starts from the scale the previous one reached: faster than a straight line.
  std::vector<float> expected = {0.825f, 0.5625f, 0.365625f, 0.3f};
  for (float scale : expected) {
    Frames(1, kStep);
    EXPECT_NEAR(Time::TimeScale(), scale, 1e-6);
  }
  EXPECT_NEAR(Time::FixedDeltaTime(), 0.006f, 1e-7);
  // The loop sees t reach 0.2 at its next step (0.25 s), where the 1 s hold begins.
  Frames(19, kStep);  // 1.15 s
  EXPECT_NEAR(Time::TimeScale(), 0.3f, 1e-6);
  EXPECT_TRUE(manager->slowmo);
  Frames(3, kStep);  // 1.3 s: the hold is over
  EXPECT_FALSE(manager->slowmo);
  EXPECT_GT(Time::TimeScale(), 0.3f);
  Frames(40, kStep);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, SlowMotionInOutDoesNotStallWhenItsEaseOutStartsAtAStandstill) {
  manager->SlowMotionIn(0.0f, 0.25f);
  Frames(8);
  ASSERT_EQ(Time::FixedDeltaTime(), 0.0f);
  manager->SlowMotionInOut(0.0f, 0.0f, 0.0f, 0.25f);
  Frames(1, 0.0);  // the hold ends in a frame of no duration: the ease-out's first step moves nothing
  Frames(10);
  EXPECT_EQ(Time::TimeScale(), 1.0f) << "waiting for a physics step at a step of 0 never ends";
}

TEST_F(TimeManagerTest, DestroyingTheManagerWhileSlowedRestoresNormalTime) {
  manager->SlowMotionIn(0.2f, 0.5f);
  Frames(10);
  t.LoadScene([](engine::World&) {});
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, RequestsThatWouldBreakTheClockAreLoggedAndIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  manager->SlowMotionIn(0.5f, 0.25f);
  Frames(8);
  engine::Log::ClearCaptured();
  manager->SlowMotionIn(nan, 0.5f);
  manager->SlowMotionIn(inf, 0.5f);
  manager->SlowMotionOut(nan);
  manager->SlowMotionInOut(0.2f, nan, 0.1f, 0.1f);
  Frames(20);
  EXPECT_NEAR(Time::TimeScale(), 0.5f, 1e-6);
  EXPECT_TRUE(manager->slowmo);
  int warnings = 0;
  for (const auto& line : engine::Log::Captured())
    if (line.level == engine::LogLevel::Warning && line.message.find("TimeManager.SlowMotion") == 0)
      ++warnings;
  EXPECT_EQ(warnings, 4);
}

}  // namespace
