/*
 * Exercises a key-value store that keeps a separate static store for each value type and tells
 * handlers when a key's value changes. Most tests register a recorder or a watch on a key, write
 * through SetValue, then compare what the handlers heard with what GetValue or TryGetValue
 * returns. The later typed tests repeat the NaN cases for each kind that can hold a float. Keys
 * such as "k" and "Coins" recur across tests that expect them to start empty, so no values or
 * handlers may carry over from one test to the next.
 */
#include "databank/core/DataProvider.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "databank/DataBankFixture.h"
#include "databank/core/AnyValue.h"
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

  // These writes equal what a default-constructed value would hold, so the store has to decide by
  // whether the key exists. Comparing with a default would swallow all three notifications.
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
  // Floats just above 1 are about 1.19e-7 apart, so adding 1e-7f rounds up to the very next float.
  // This is the smallest possible change, and any tolerance in the comparison would hide it.
  DataProvider<float>::SetValue("S", 1.0f + 1e-7f);

  EXPECT_EQ(positions.seen.size(), 2u);
  EXPECT_EQ(speeds.seen.size(), 2u);
}

TEST_F(DataProviderTest, KindsAreSeparateStores) {
  DataProvider<int>::SetValue("k", 5);

  // Starts at 99 so that the check for 0 proves the failed call overwrote the variable.
  float asFloat = 99;
  EXPECT_FALSE(DataProvider<float>::TryGetValue("k", asFloat));
  EXPECT_EQ(asFloat, 0.0f) << "a failed TryGetValue leaves the kind's default";
  int asInt = 0;
  EXPECT_TRUE(DataProvider<int>::TryGetValue("k", asInt));
  EXPECT_EQ(asInt, 5);
}

TEST_F(DataProviderTest, GetValueOfMissingKeyNamesKeyAndKindAndCreatesNothing) {
  // A float under the same key makes sure the int lookup fails by kind, and that the message names
  // the requested kind.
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
  // Had the first read inserted a default, this one would return 0 instead of throwing.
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

  // Change handlers listen on the event of the same type and key, so a direct raise reaches them.
  // It bypasses the store, which keeps 1.
  EventProvider<int>::Invoke("k", 3);

  EXPECT_EQ(changes.seen, (std::vector<int>{3}));
  EXPECT_EQ(DataProvider<int>::GetValue("k"), 1);
}

TEST_F(DataProviderTest, ThrowingHandlerEndsTheRaiseAndTheValueStaysStored) {
  Recorder<int> first, last;
  Recorder<int> thrower;
  thrower.also = [](const int&) { throw std::runtime_error("handler failed"); };
  // Handlers run in registration order, so the thrower sits between one that must run and one that
  // must not.
  DataProvider<int>::RegisterOnValueChange("k", first.Handler());
  DataProvider<int>::RegisterOnValueChange("k", thrower.Handler());
  DataProvider<int>::RegisterOnValueChange("k", last.Handler());

  EXPECT_THROW(DataProvider<int>::SetValue("k", 7), std::runtime_error);

  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(last.seen.empty()) << "handlers after the failing one do not run";
  EXPECT_EQ(DataProvider<int>::GetValue("k"), 7);
  // The value was stored before the handlers ran, so repeating the write raises nothing and never
  // reaches the thrower. It also means a retry cannot deliver 7 to the handler that was skipped.
  EXPECT_NO_THROW(DataProvider<int>::SetValue("k", 7)) << "the stored value counts: this write is unchanged";
}

TEST_F(DataProviderTest, LaterHandlersSeeTheRaisedValueEvenIfAnEarlierOneWritesTheKeyAgain) {
  Recorder<int> clamp, display;
  clamp.also = [](const int& v) {
    if (v > 10) DataProvider<int>::SetValue("Life", 10);
  };
  DataProvider<int>::RegisterOnValueChange("Life", clamp.Handler());
  DataProvider<int>::RegisterOnValueChange("Life", display.Handler());

  // Storing 12 calls clamp, which writes 10 and starts a nested raise: clamp hears 10 and leaves
  // it, then display hears 10. The outer raise then resumes and gives display 12, although the
  // store holds 10. A handler that needs the current value must therefore read it with GetValue.
  DataProvider<int>::SetValue("Life", 12);

  EXPECT_EQ(display.seen, (std::vector<int>{10, 12}))
      << "nested raise first, then the outer raise's own value";
  EXPECT_EQ(DataProvider<int>::GetValue("Life"), 10);
}

TEST_F(DataProviderTest, WatchHearsChangesUntilReleased) {
  std::vector<int> seen;
  {
    // The subscription's lifetime is the handler's lifetime, so it needs a named variable; the
    // inner scope ends it before the second write.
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
  // Writes the same value as before the reset. It counts as a first write now, so a handler that
  // survived would hear it.
  DataProvider<int>::SetValue("a", 1);
  EXPECT_TRUE(ints.seen.empty());
}

// ---- NaN writes ----------------------------------------------------------------------------

// Two NaNs with different bits: the quiet NaN, and a negative one with another payload.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// Comparing bits would tell this apart from kNaN, while plain == would find even kNaN unequal to
// itself. The store has to avoid both answers.
const float kOtherNaN = std::bit_cast<float>(std::uint32_t{0xFFC00123u});

// A value of kind T with f in one of its float parts (the other parts are plain numbers).
template <class T>
T WithPart(float f) {
  // The branches need if constexpr because an initializer such as {1, f, 2} does not compile for
  // every T. A type without a branch stops at the static_assert.
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(f);
  } else if constexpr (std::is_same_v<T, engine::Vec2>) {
    return {1, f};
  } else if constexpr (std::is_same_v<T, engine::Vec3>) {
    return {1, f, 2};
  } else if constexpr (std::is_same_v<T, engine::Quat>) {
    return {f, 0, 0, 1};
  } else {
    static_assert(std::is_same_v<T, AnyValue>);
    // Here the NaN sits inside the wrapper, so equality must look at the held float.
    return AnyValue(f);
  }
}

template <class T>
class NaNWriteTest : public DataBankTest {};

// GoogleTest calls GetName with each type's index, unused here, to build readable suite names.
struct KindNames {
  template <class T>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<T, float>) return "Float";
    if constexpr (std::is_same_v<T, double>) return "Double";
    if constexpr (std::is_same_v<T, engine::Vec2>) return "Vector2";
    if constexpr (std::is_same_v<T, engine::Vec3>) return "Vector3";
    if constexpr (std::is_same_v<T, engine::Quat>) return "Quaternion";
    if constexpr (std::is_same_v<T, AnyValue>) return "RawChannel";
    return "Other";
  }
};

using FloatKinds = ::testing::Types<float, double, engine::Vec2, engine::Vec3, engine::Quat, AnyValue>;
TYPED_TEST_SUITE(NaNWriteTest, FloatKinds, KindNames);

TYPED_TEST(NaNWriteTest, ANaNWrittenOverANaNIsUnchangedWhateverItsBits) {
  using T = TypeParam;
  // Declared before the subscription, so it is destroyed after the handler that refers to it.
  int told = 0;
  engine::Subscription watch = DataProvider<T>::Watch("Aim", [&](const T&) { ++told; });

  DataProvider<T>::SetValue("Aim", WithPart<T>(kNaN));
  DataProvider<T>::SetValue("Aim", WithPart<T>(kNaN));       // the same bits
  DataProvider<T>::SetValue("Aim", WithPart<T>(kOtherNaN));  // other bits, still NaN
  // Only the write to the empty key counts; the two NaN writes after it match the stored NaN.
  EXPECT_EQ(told, 1);

  DataProvider<T>::SetValue("Aim", WithPart<T>(0.5f));
  DataProvider<T>::SetValue("Aim", WithPart<T>(kOtherNaN));
  EXPECT_EQ(told, 3) << "a number replacing a NaN, and a NaN replacing a number, are changes";
}

TYPED_TEST(NaNWriteTest, AHandlerThatWritesBackTheNaNItHearsIsToldOnce) {
  using T = TypeParam;
  int told = 0;
  engine::Subscription echo = DataProvider<T>::Watch("Aim", [&](const T& value) {
    // The cap keeps a failing run finite; without it the fault is an endless recursion.
    if (++told < 10) DataProvider<T>::SetValue("Aim", T(value));
  });

  // The NaN is stored before the handler runs, so the write-back compares NaN with NaN, counts as
  // unchanged and ends the chain at one call.
  DataProvider<T>::SetValue("Aim", WithPart<T>(kNaN));
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
