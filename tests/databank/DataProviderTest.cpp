#include "databank/core/DataProvider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "databank/DataBankFixture.h"
#include "databank/core/EventProvider.h"
#include "databank/core/MissingKeyError.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::DataBankTest;
using Testing::Recorder;

class DataProviderTest : public DataBankTest {};

TEST_F(DataProviderTest, UnchangedWriteNotifiesNobodyAndChangedWriteNotifiesOnce) {
  Recorder<int> coins;
  DataProvider<int>::RegisterOnValueChange("Coins", coins.Handler());

  DataProvider<int>::SetValue("Coins", 5);
  DataProvider<int>::SetValue("Coins", 5);
  DataProvider<int>::SetValue("Coins", 6);

  EXPECT_EQ(coins.seen, (std::vector<int>{5, 6}));
  EXPECT_EQ(DataProvider<int>::GetValue("Coins"), 6);
}

TEST_F(DataProviderTest, FirstWriteNotifiesEvenWithTheDefaultValue) {
  Recorder<int> ints;
  Recorder<std::string> texts;
  Recorder<engine::Quat> rotations;
  DataProvider<int>::RegisterOnValueChange("K", ints.Handler());
  DataProvider<std::string>::RegisterOnValueChange("K", texts.Handler());
  DataProvider<engine::Quat>::RegisterOnValueChange("K", rotations.Handler());

  DataProvider<int>::SetValue("K", 0);
  DataProvider<std::string>::SetValue("K", "");
  DataProvider<engine::Quat>::SetValue("K", engine::Quat());

  EXPECT_EQ(ints.seen.size(), 1u);
  EXPECT_EQ(texts.seen.size(), 1u);
  EXPECT_EQ(rotations.seen.size(), 1u);
}

TEST_F(DataProviderTest, EqualityIsExactPerKind) {
  Recorder<engine::Vec3> positions;
  Recorder<float> speeds;
  DataProvider<engine::Vec3>::RegisterOnValueChange("P", positions.Handler());
  DataProvider<float>::RegisterOnValueChange("S", speeds.Handler());

  DataProvider<engine::Vec3>::SetValue("P", {1, 2, 3});
  DataProvider<engine::Vec3>::SetValue("P", {1, 2, 3.0001f});  // one component differs a little
  DataProvider<float>::SetValue("S", 1.0f);
  DataProvider<float>::SetValue("S", 1.0f + 1e-7f);

  EXPECT_EQ(positions.seen.size(), 2u);
  EXPECT_EQ(speeds.seen.size(), 2u);
}

TEST_F(DataProviderTest, KindsAreSeparateStores) {
  DataProvider<int>::SetValue("k", 5);

  float asFloat = 99;
  EXPECT_FALSE(DataProvider<float>::TryGetValue("k", asFloat));
  EXPECT_EQ(asFloat, 0.0f) << "a failed TryGetValue leaves the kind's default";
  int asInt = 0;
  EXPECT_TRUE(DataProvider<int>::TryGetValue("k", asInt));
  EXPECT_EQ(asInt, 5);
}

TEST_F(DataProviderTest, GetValueOfMissingKeyNamesKeyAndKindAndCreatesNothing) {
  DataProvider<float>::SetValue("Speed", 2.5f);
  try {
    DataProvider<int>::GetValue("Speed");
    FAIL() << "expected MissingKeyError";
  } catch (const MissingKeyError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("no int value stored under key \"Speed\""), std::string::npos) << message;
    EXPECT_NE(message.find("TryGetValue"), std::string::npos)
        << "the message says how to fix it: " << message;
    EXPECT_EQ(error.key(), Key("Speed"));
    EXPECT_EQ(error.kindName(), "int");
  }
  EXPECT_THROW(DataProvider<int>::GetValue("Speed"), std::out_of_range)
      << "still missing: the read created nothing";
}

TEST_F(DataProviderTest, RegisteringNeitherCallsTheHandlerNorNeedsAValue) {
  Recorder<int> level;
  DataProvider<int>::RegisterOnValueChange("Level", level.Handler());
  EXPECT_TRUE(level.seen.empty());
  int value = 0;
  EXPECT_FALSE(DataProvider<int>::TryGetValue("Level", value));
}

TEST_F(DataProviderTest, RaisingTheTypedEventReachesChangeHandlersWithoutStoring) {
  Recorder<int> changes;
  DataProvider<int>::SetValue("k", 1);
  DataProvider<int>::RegisterOnValueChange("k", changes.Handler());

  EventProvider<int>::Invoke("k", 3);

  EXPECT_EQ(changes.seen, (std::vector<int>{3}));
  EXPECT_EQ(DataProvider<int>::GetValue("k"), 1);
}

TEST_F(DataProviderTest, ThrowingHandlerEndsTheRaiseAndTheValueStaysStored) {
  Recorder<int> first, last;
  Recorder<int> thrower;
  thrower.also = [](const int&) { throw std::runtime_error("handler failed"); };
  DataProvider<int>::RegisterOnValueChange("k", first.Handler());
  DataProvider<int>::RegisterOnValueChange("k", thrower.Handler());
  DataProvider<int>::RegisterOnValueChange("k", last.Handler());

  EXPECT_THROW(DataProvider<int>::SetValue("k", 7), std::runtime_error);

  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(last.seen.empty()) << "handlers after the failing one do not run";
  EXPECT_EQ(DataProvider<int>::GetValue("k"), 7);
  EXPECT_NO_THROW(DataProvider<int>::SetValue("k", 7)) << "the stored value counts: this write is unchanged";
}

TEST_F(DataProviderTest, LaterHandlersSeeTheRaisedValueEvenIfAnEarlierOneWritesTheKeyAgain) {
  Recorder<int> clamp, display;
  clamp.also = [](const int& v) {
    if (v > 10) DataProvider<int>::SetValue("Life", 10);
  };
  DataProvider<int>::RegisterOnValueChange("Life", clamp.Handler());
  DataProvider<int>::RegisterOnValueChange("Life", display.Handler());

  DataProvider<int>::SetValue("Life", 12);

  EXPECT_EQ(display.seen, (std::vector<int>{10, 12}))
      << "nested raise first, then the outer raise's own value";
  EXPECT_EQ(DataProvider<int>::GetValue("Life"), 10);
}

TEST_F(DataProviderTest, WatchHearsChangesUntilReleased) {
  std::vector<int> seen;
  {
    engine::Subscription watch = DataProvider<int>::Watch("Coins", [&](const int& v) { seen.push_back(v); });
    DataProvider<int>::SetValue("Coins", 1);
  }
  DataProvider<int>::SetValue("Coins", 2);

  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(EventProvider<int>::HandlerCount("Coins"), 0u);
}

TEST_F(DataProviderTest, ResetEmptiesValuesAndHandlersOfEveryKind) {
  Recorder<int> ints;
  DataProvider<int>::SetValue("a", 1);
  DataProvider<std::string>::SetValue("a", "x");
  DataProvider<int>::RegisterOnValueChange("a", ints.Handler());

  ResetDataBank();

  int i = 0;
  std::string s;
  EXPECT_FALSE(DataProvider<int>::TryGetValue("a", i));
  EXPECT_FALSE(DataProvider<std::string>::TryGetValue("a", s));
  DataProvider<int>::SetValue("a", 1);
  EXPECT_TRUE(ints.seen.empty());
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
