// Typed access by the game's keys: counters that stop at the ends of the int range.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "databank/core/DataProvider.h"
#include "databank/core/MissingKeyError.h"
#include "databank/core/ResetDataBank.h"
#include "engine/core/Log.h"
#include "game/flow/Extensions.h"
#include "support/LogCapture.h"

namespace {

using ZelvoGames::Internal::DataBank::MissingKeyError;
using ZelvoGames::Internal::DataBank::ResetDataBank;

// Adds to int keys through Extensions and checks the three places where the result shows: the data
// bank, a watcher on the key and the captured log. The tests store a start value, make the change,
// then read all of these back. The bank and the log's once-only memory are shared by the whole
// process, so the fixture clears them before a test and the order of the cases does not matter.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class ExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataBank();
    // Three rows of the table expect a report for CoinsAmount; without this, a report already made
    // for the key could keep a later row from getting its own.
    engine::Log::ForgetOnce();
  }
  void TearDown() override { ResetDataBank(); }

  // Lines that name the key and say the value was held.
  int HeldReports(const std::string& key) const {
    int n = 0;
    // A line counts only if it holds both parts, so a warning about another key or of another kind
    // does not change the number.
    for (const std::string& line : log.lines)
      if (line.find("Datakeys " + key) != std::string::npos && line.find("held at") != std::string::npos) ++n;
    return n;
  }

  testing_support::LogCapture log{engine::LogLevel::Warning, true};
};

struct AddCase {
  std::string name;
  int start;
  int amount;
  int expected;
  // True when the sum lies beyond the range, not when it lands exactly on its end: kMax - 7 plus 7
  // is kMax and stays unreported.
  bool reported;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in failure messages.
void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.name;
}

class AddIntTest : public ExtensionsTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddIntTest, SumsStopAtTheEndsOfTheIntRangeAndSaySoNamingTheKey) {
  const AddCase& c = GetParam();
  Extensions::Set<int>(Datakeys::CoinsAmount, c.start);
  std::vector<int> heard;
  // Watching begins after the start value is stored, so heard holds only what AddInt causes.
  engine::Subscription watch = ZelvoGames::Internal::DataBank::DataProvider<int>::Watch(
      "CoinsAmount", [&heard](const int& v) { heard.push_back(v); });

  Extensions::AddInt(Datakeys::CoinsAmount, c.amount);

  EXPECT_EQ(Extensions::Get<int>(Datakeys::CoinsAmount), c.expected);
  // A held sum that leaves the value as it was notifies nobody: kMax plus 1 is reported in the
  // log, yet heard stays empty.
  EXPECT_EQ(heard, c.start == c.expected ? std::vector<int>{} : std::vector<int>{c.expected});
  EXPECT_EQ(HeldReports("CoinsAmount"), c.reported ? 1 : 0) << log.All();
}

// PastTheLargest would end 7 above the range and PastTheSmallest 4 below it; both stop at the end
// they pass.
INSTANTIATE_TEST_SUITE_P(Extensions, AddIntTest,
                         ::testing::Values(AddCase{"InRange", 5, 7, 12, false},
                                           AddCase{"UpToTheLargest", kMax - 7, 7, kMax, false},
                                           AddCase{"PastTheLargest", kMax - 3, 10, kMax, true},
                                           AddCase{"AtTheLargest", kMax, 1, kMax, true},
                                           AddCase{"PastTheSmallest", kMin + 1, -5, kMin, true},
                                           AddCase{"NegativeInRange", 3, -5, -2, false}),
                         [](const auto& row) { return row.param.name; });

TEST_F(ExtensionsTest, IncrementAtTheLargestIntHoldsItAndTellsOnce) {
  Extensions::Set<int>(Datakeys::CurrentLevel, kMax - 1);
  // The first increment reaches kMax within the range; the other four are held and share one
  // report.
  for (int i = 0; i < 5; ++i) Extensions::IncrementInt(Datakeys::CurrentLevel);
  EXPECT_EQ(Extensions::Get<int>(Datakeys::CurrentLevel), kMax);
  EXPECT_EQ(HeldReports("CurrentLevel"), 1) << log.All();
}

TEST_F(ExtensionsTest, IncrementOfAKeyWithoutAValueFailsWithTheMissingKeyError) {
  EXPECT_THROW(Extensions::IncrementInt(Datakeys::CoinsAmount), MissingKeyError);
  int value = 0;
  EXPECT_FALSE(ZelvoGames::Internal::DataBank::DataProvider<int>::TryGetValue("CoinsAmount", value))
      << "nothing is created";
}

}  // namespace
