// One persisted int: reading the store, writing through, and identity by key.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "engine/prefs/PreferenceStore.h"
#include "utilities/PlayerInt.h"

namespace {

using ZelvoGames::Internal::Utilities::PlayerInt;

// True when the comparison compiles, whatever it would return, so the test can assert that an
// operator is absent.
template <class T>
concept EqualsANumber = requires(T p, int n) {
  p == n;
};
// The same check with the number on the left, and with a double to cover another numeric type.
template <class T>
concept ANumberEquals = requires(T p, double d) {
  d == p;
};

class PlayerIntTest : public ::testing::Test {
 protected:
  // The store member is initialised before this body runs, so the pointer is already valid. The
  // destructor clears it before the store is freed.
  PlayerIntTest() { engine::PreferenceStore::SetCurrent(store.get()); }
  ~PlayerIntTest() override { engine::PreferenceStore::SetCurrent(nullptr); }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
};

TEST_F(PlayerIntTest, StartsFromTheStoredValueOrTheDefault) {
  store->SetInt("CoinsAmount", 250);
  EXPECT_EQ(int(PlayerInt("CoinsAmount", 7)), 250);
  EXPECT_EQ(int(PlayerInt("CurrentLevel", 7)), 7);
  EXPECT_FALSE(store->HasKey("CurrentLevel")) << "reading must not write the default";
}

TEST_F(PlayerIntTest, SetWritesTheValueAndTheStoreAtOnce) {
  store->SetInt("CoinsAmount", 250);
  PlayerInt coins("CoinsAmount", 0);
  // The sum reads the current value as an int, so 250 becomes 251, and Set passes it on to the
  // store.
  coins.Set(coins + 1);
  EXPECT_EQ(int(coins), 251);
  EXPECT_EQ(store->GetInt("CoinsAmount"), 251);
  coins.Set(-12);
  EXPECT_EQ(coins.ToString(), "-12");
  // A new object on the same key reads −12 rather than its default 0, so the negative value did
  // reach the store.
  EXPECT_EQ(PlayerInt("CoinsAmount", 0).value, -12);
}

TEST_F(PlayerIntTest, EqualityAndHashLookAtTheKeyOnly) {
  store->SetInt("A", 1);
  PlayerInt a("A", 0);
  PlayerInt sameKey("A", 0);
  // Writing the field directly makes the values differ, 1 against 99, under one key.
  sameKey.value = 99;
  // The opposite case: "B" is not stored, so this takes its default 1, the same value as a under
  // another key.
  PlayerInt other("B", 1);
  EXPECT_TRUE(a == sameKey);
  EXPECT_FALSE(a == other);
  EXPECT_EQ(std::hash<PlayerInt>{}(a), std::hash<PlayerInt>{}(sameKey));
  EXPECT_EQ(std::hash<PlayerInt>{}(PlayerInt("", 3)), 0u);
  std::unordered_set<PlayerInt> set{a, sameKey, other};
  // sameKey is dropped as a duplicate of a, leaving one entry for each key.
  EXPECT_EQ(set.size(), 2u);
  // A number is another type: comparing would silently compare values, so it must not compile.
  static_assert(!EqualsANumber<PlayerInt> && !ANumberEquals<PlayerInt>);
}

}  // namespace
