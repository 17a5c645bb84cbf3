// The per-level line: its frame figures and its exact wording (scripts and the soak run parse it).
#include "LevelReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LevelReport, FrameFiguresAreTheMeanTheNearestRankP99AndTheWorstInMilliseconds) {
  struct Case {
    const char* what;
    std::vector<double> seconds;
    double mean, p99, worst;
  };
  std::vector<double> hundred, twoHundredOne;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i / 1000.0);  // 1..100 ms, shuffled below
  std::swap(hundred[0], hundred[99]);
  for (int i = 1; i <= 201; ++i) twoHundredOne.push_back(i / 1000.0);
  for (const Case& c : {
           Case{"no frames", {}, 0, 0, 0},
           Case{"one frame", {0.004}, 4, 4, 4},
           // rank ceil(0.99 × 100) = 99: the 99th smallest, 99 ms; the mean of 1..100 is 50.5.
           Case{"a hundred frames out of order", hundred, 50.5, 99, 100},
           // rank ceil(0.99 × 201) = 199: 199 ms, not the worst two.
           Case{"two hundred and one frames", twoHundredOne, 101, 199, 201},
       }) {
    const LevelReport::FrameFigures f = LevelReport::Figures(c.seconds);
    EXPECT_NEAR(f.meanMs, c.mean, 1e-9) << c.what;
    EXPECT_NEAR(f.p99Ms, c.p99, 1e-9) << c.what;
    EXPECT_NEAR(f.worstMs, c.worst, 1e-9) << c.what;
  }
}

TEST(LevelReport, TheLineSaysTheLevelItsResultAndItsFiguresInOneLine) {
  LevelReport::Level won;
  won.number = 3;
  won.won = true;
  won.killed = 62;
  won.planned = 62;
  won.coinsPaid = 25;
  won.purse = 310;
  won.fightSeconds = 84.46;
  won.frames = {1.214, 3.396, 5.0249};
  won.liveObjects = 5123;
  won.liveObjectsAtStart = 4101;
  EXPECT_EQ(
      LevelReport::Line(won),
      "spinforge: level 3 won, 62 of 62 enemies killed, 25 coins paid, purse 310, fight 84.5 s, frames mean "
      "1.21 ms p99 3.40 ms worst 5.02 ms, live objects 5123 (at the start 4101)");
  LevelReport::Level lost = won;
  lost.won = false;
  lost.killed = 17;
  lost.coinsPaid = 0;
  EXPECT_EQ(LevelReport::Line(lost).substr(0, 62),
            "spinforge: level 3 lost, 17 of 62 enemies killed, 0 coins paid");
}

}  // namespace
