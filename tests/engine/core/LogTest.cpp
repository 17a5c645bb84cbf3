// Formatted lines, lines written once per text, rate-limited sources and the assert handler.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// Writes through the log and the assert macro, then checks the resulting text and what was held
// back. A LogCapture collects the written lines for the length of a test. The write-once record
// and the assert handler are shared beyond one test, so tests reset or restore them, while each
// rate limit keeps its own interval and count.
TEST(Log, BuildsLinesFromAFormatAndWritesAPlainTextAsItStands) {
  LogCapture log(engine::LogLevel::Info, /*quiet=*/true);
  engine::Log::Warning("{}: 'value' must be an integer, not {:.1f}", "coins.json", 2.5);
  // With no arguments the text is not parsed as a format, so braces in it are harmless.
  engine::Log::Info("braces {stay} in a text without arguments");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"coins.json: 'value' must be an integer, not 2.5",
                                                 "braces {stay} in a text without arguments"}));
}

TEST(Log, WriteOnceReportsEachDistinctTextOnce) {
  // Two bad objects of the same kind are both reported; the same one again is not.
  engine::Log::ForgetOnce();
  LogCapture log(engine::LogLevel::Warning, /*quiet=*/true);
  EXPECT_TRUE(engine::Log::WarningOnce("canvas '{}' has no camera", "Hud"));
  EXPECT_FALSE(engine::Log::WarningOnce("canvas '{}' has no camera", "Hud"));
  // Same format, different argument: the finished text decides what is a repeat.
  EXPECT_TRUE(engine::Log::WarningOnce("canvas '{}' has no camera", "Console"));
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Log, ARateLimitedSourceCountsWhatItLeftOut) {
  LogCapture log(engine::LogLevel::Warning, /*quiet=*/true);
  engine::LogRateLimit limit(/*intervalSeconds=*/0.0);
  EXPECT_TRUE(limit.Warning("first"));
  // An hour cannot pass within the test, so the second and third calls are dropped and counted.
  // The other limiter's line does not hold this one back.
  engine::LogRateLimit slow(/*intervalSeconds=*/3600.0);
  EXPECT_TRUE(slow.Warning("bad value {}", 1));
  EXPECT_FALSE(slow.Warning("bad value {}", 2));
  EXPECT_FALSE(slow.Warning("bad value {}", 3));
  EXPECT_EQ(slow.suppressed(), 2);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1], "bad value 1");
}

TEST(Log, ARateLimitedSourceSaysHowManyLinesWereLeftOutWhenItWritesAgain) {
  LogCapture log(engine::LogLevel::Warning, /*quiet=*/true);
  engine::LogRateLimit limit(/*intervalSeconds=*/0.05);
  // The first call is written and the next two fall within 0.05 s, which gives the count of 2 in
  // the final line.
  limit.Warning("storm");
  limit.Warning("storm");
  limit.Warning("storm");
  // Wait out the interval on the wall clock.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(80);
  // Spins for 80 ms, safely past the 50 ms interval.
  while (std::chrono::steady_clock::now() < until) {
  }
  limit.Warning("storm");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1], "storm (2 similar lines left out)");
}

TEST(Assert, AFailureGoesToTheInstalledHandlerWithWhereAndWhy) {
  std::vector<engine::AssertFailure> failures;
  auto previous = engine::SetAssertHandler([&](const engine::AssertFailure& f) { failures.push_back(f); });
  const int index = 5;
  // The handler returns, so a failed assertion does not end the test and the next line still runs.
  SPINFORGE_ASSERT(index < 3, "slot {} of {} is out of range", index, 3);
  // This condition holds, so the handler must not be called and one failure remains.
  SPINFORGE_ASSERT(index > 3, "never shown");
  // The handler refers to the local vector, so it has to be replaced before that vector goes away.
  engine::SetAssertHandler(std::move(previous));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_STREQ(failures[0].condition, "index < 3");
  EXPECT_EQ(failures[0].message, "slot 5 of 3 is out of range");
  EXPECT_NE(std::string(failures[0].file).find("LogTest.cpp"), std::string::npos);
}

// The failing assertion runs in a child process, whose error output is matched against the
// message.
TEST(AssertDeathTest, WithoutAHandlerAFailureAbortsWithItsMessage) {
  EXPECT_DEATH(SPINFORGE_ASSERT(1 + 1 == 3, "arithmetic is broken: {}", 2), "arithmetic is broken: 2");
}

}  // namespace
