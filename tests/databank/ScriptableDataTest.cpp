/*
 * Checks that an asset is a front for a value kept in DataProvider. OnEnabled writes the authored
 * value to the store under the asset's name or the asset object itself, and reads go to the store,
 * so they throw until a value is there. Enabling also attaches one handler that mirrors later
 * typed changes into DataProvider<AnyValue> under the same key. The store is static and shared, so
 * the cases rely on starting with an empty bank.
 */
#include "databank/assets/ScriptableData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "databank/DataBankFixture.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/AnyValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/core/MissingKeyError.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::DataBankTest;
using Testing::Recorder;

class ScriptableDataTest : public DataBankTest {};

TEST_F(ScriptableDataTest, NameKeyedAssetSharesItsValueWithEveryUserOfTheTextKey) {
  IntScriptableData coins("CoinsAmount", 3);
  coins.OnEnabled();
  EXPECT_EQ(DataProvider<int>::GetValue("CoinsAmount"), 3);

  DataProvider<int>::SetValue("CoinsAmount", 9);
  EXPECT_EQ(coins.Value(), 9);

  Recorder<int> handler;
  coins.AddOnValueChange(handler.Handler());
  DataProvider<int>::SetValue("CoinsAmount", 10);
  // Removed before the write of 11, so only 10 is recorded. Removal works with a second Handler()
  // result from the same recorder.
  coins.RemoveOnValueChange(handler.Handler());
  coins.SetValue(11);
  EXPECT_EQ(handler.seen, (std::vector<int>{10}));
}

TEST_F(ScriptableDataTest, ObjectKeyedAssetIsReachableOnlyThroughItself) {
  IntScriptableData shared("CoinsAmount", 3);
  IntScriptableData own("CoinsAmount", 4);
  // Set before OnEnabled, which stores the value under the chosen key. Both assets are named
  // CoinsAmount, yet 3 and 4 stay apart because one is stored under the text and the other under
  // the object.
  own.UseNameAsKey = false;
  shared.OnEnabled();
  own.OnEnabled();

  EXPECT_EQ(DataProvider<int>::GetValue("CoinsAmount"), 3);
  EXPECT_EQ(own.Value(), 4);
  EXPECT_EQ(own.KeyName(), "CoinsAmount");
  EXPECT_TRUE(own.Key().IsObject());
  EXPECT_EQ(DataProvider<int>::GetValue(own.Key()), 4);
}

TEST_F(ScriptableDataTest, EnablingReplacesTheStoredValueAndNotifiesOnlyWhenItDiffers) {
  DataProvider<float>::SetValue("Speed", 2.0f);
  Recorder<float> speed;
  DataProvider<float>::RegisterOnValueChange("Speed", speed.Handler());

  FloatScriptableData asset("Speed", 5.0f);
  // The first call replaces 2 with 5 and notifies; the second writes 5 over 5 and stays silent.
  asset.OnEnabled();
  asset.OnEnabled();

  EXPECT_EQ(asset.Value(), 5.0f);
  EXPECT_EQ(speed.seen, (std::vector<float>{5.0f}));
}

TEST_F(ScriptableDataTest, ReadsBeforeEnablingFailWithTheAssetsKey) {
  Vector3ScriptableData spawn("SpawnPoint", {0, 0, 30});
  EXPECT_THROW(spawn.RawValue(), MissingKeyError);
  EXPECT_THROW(spawn.ToString(), MissingKeyError);
  try {
    spawn.Value();
    FAIL();
  } catch (const MissingKeyError& error) {
    EXPECT_NE(std::string(error.what()).find("no vector3 value stored under key \"SpawnPoint\""),
              std::string::npos)
        << error.what();
  }
  // Starts with a value other than the default, so the test can see that a failed TryGetValue
  // overwrites it.
  engine::Vec3 out{1, 1, 1};
  EXPECT_FALSE(spawn.TryGetValue(out));
  EXPECT_EQ(out, engine::Vec3());

  spawn.OnEnabled();
  EXPECT_EQ(spawn.ToString(), engine::Vec3(0, 0, 30).ToString());
  EXPECT_EQ(spawn.RawValue(), AnyValue(engine::Vec3(0, 0, 30)));
}

TEST_F(ScriptableDataTest, RawMirrorHearsLaterChangesButNotTheFirstEnablingWrite) {
  IntScriptableData coins("CoinsAmount", 3);
  Recorder<AnyValue> raw;
  coins.AddOnRawValueChange(raw.Handler());

  coins.OnEnabled();
  EXPECT_TRUE(raw.seen.empty());

  DataProvider<int>::SetValue("CoinsAmount", 4);  // any writer of the key, not only the asset
  ASSERT_EQ(raw.seen.size(), 1u);
  EXPECT_EQ(raw.seen[0], AnyValue(4));
  EXPECT_EQ(DataProvider<AnyValue>::GetValue("CoinsAmount"), AnyValue(4));

  coins.RemoveOnRawValueChange(raw.Handler());
  coins.SetValue(5);
  EXPECT_EQ(raw.seen.size(), 1u);
}

TEST_F(ScriptableDataTest, ReEnablingResetsTheValueAndKeepsOneMirror) {
  IntScriptableData coins("CoinsAmount", 3);
  coins.OnEnabled();
  std::vector<AnyValue> raw;
  engine::Subscription watch = coins.WatchRawValue([&](const AnyValue& v) { raw.push_back(v); });
  coins.SetValue(8);

  // Writes the authored 3 over the current 8, so the raw watcher sees 8 and then 3.
  coins.OnEnabled();

  EXPECT_EQ(coins.Value(), 3);
  EXPECT_EQ(raw, (std::vector<AnyValue>{AnyValue(8), AnyValue(3)}))
      << "one mirror, so each change arrives once";
  // The mirror is the only int handler here; the raw watch listens for AnyValue and is not
  // counted.
  EXPECT_EQ(EventProvider<int>::HandlerCount("CoinsAmount"), 1u);
}

TEST_F(ScriptableDataTest, RenamedAssetMirrorsItsNewKeyOnly) {
  IntScriptableData asset("Old", 1);
  asset.OnEnabled();
  asset.SetName("New");
  // Moves the mirror from Old to New, so the 7 written to Old has no raw copy and the 2 written to
  // New does.
  asset.OnEnabled();

  DataProvider<int>::SetValue("Old", 7);
  asset.SetValue(2);

  AnyValue old;
  EXPECT_FALSE(DataProvider<AnyValue>::TryGetValue("Old", old))
      << "the old key's changes must not be mirrored";
  EXPECT_EQ(DataProvider<AnyValue>::GetValue("New"), AnyValue(2));
}

TEST_F(ScriptableDataTest, DestroyedAssetLeavesNoHandlerBehind) {
  {
    IntScriptableData coins("CoinsAmount", 3);
    coins.OnEnabled();
  }
  EXPECT_EQ(EventProvider<int>::HandlerCount("CoinsAmount"), 0u);
  EXPECT_NO_THROW(DataProvider<int>::SetValue("CoinsAmount", 4));
  EXPECT_EQ(DataProvider<int>::GetValue("CoinsAmount"), 4) << "the value outlives the asset";
}

TEST_F(ScriptableDataTest, AssetDestroyedByAnEarlierHandlerOfItsKeyIsNotMirroredAfterwards) {
  std::unique_ptr<IntScriptableData> asset;
  engine::Subscription killer = DataProvider<int>::Watch("Life", [&](const int& v) {
    // The check for 0 keeps the enabling write of 10 from destroying the asset while OnEnabled is
    // still running.
    if (v == 0) asset.reset();
  });
  asset = std::make_unique<IntScriptableData>("Life", 10);
  asset->OnEnabled();  // the mirror now follows the killer in the handler set

  // The killer runs first and frees the asset, which removes the mirror before its turn. The one
  // handler counted at the end is the killer.
  DataProvider<int>::SetValue("Life", 0);

  EXPECT_EQ(asset, nullptr);
  AnyValue raw;
  EXPECT_FALSE(DataProvider<AnyValue>::TryGetValue("Life", raw)) << "the dead asset's mirror ran";
  EXPECT_EQ(EventProvider<int>::HandlerCount("Life"), 1u);
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
