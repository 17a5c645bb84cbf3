// The typed operations of the data assets compute on the live value and write it back through the
// bank, so every listener of the key hears the result.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "databank/DataBankFixture.h"
#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/StringScriptableData.h"
#include "databank/assets/Vector2ScriptableData.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/DataProvider.h"
#include "databank/core/MissingKeyError.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::Recorder;
using Testing::SceneTest;

// Built on the scene fixture because the vector test needs nodes in a world with parents and
// positions.
class DataAssetOperationsTest : public SceneTest {};

TEST_F(DataAssetOperationsTest, NumbersAndFlags) {
  IntScriptableData coins("Coins", 5);
  FloatScriptableData speed("Speed", 1.5f);
  BoolScriptableData muted("Muted", false);
  coins.OnEnabled();
  speed.OnEnabled();
  muted.OnEnabled();
  Recorder<int> heard;
  // Registered after the assets are enabled, so the recorder hears just the two operations: 5 - 2
  // = 3, then 3 * 4 = 12.
  DataProvider<int>::RegisterOnValueChange("Coins", heard.Handler());

  coins.Add(-2);
  coins.Multiply(4);
  speed.Multiply(3);
  // Kept apart because the value moves on: 1.5 * 3 = 4.5, then 4.5 * 0.5 + 0.25 = 2.5. These
  // numbers are exact in binary, so EXPECT_EQ is enough.
  const float afterInt = speed.Value();
  speed.Multiply(0.5f);
  speed.Add(0.25f);
  muted.Toggle();

  EXPECT_EQ(heard.seen, (std::vector<int>{3, 12}));
  EXPECT_EQ(afterInt, 4.5f);
  EXPECT_EQ(speed.Value(), 2.5f);
  EXPECT_TRUE(muted.Value());
}

TEST_F(DataAssetOperationsTest, IntResultsOutsideTheRangeAreHeldAtTheLimitWithAWarning) {
  // One below the maximum, so adding 5 passes it and stops at 2147483647. Times -3 would be
  // -6442450941, which stops at the minimum. Each of the two steps warns once.
  IntScriptableData coins("Coins", std::numeric_limits<int>::max() - 1);
  coins.OnEnabled();
  coins.Add(5);
  EXPECT_EQ(coins.Value(), std::numeric_limits<int>::max());
  coins.Multiply(-3);
  EXPECT_EQ(coins.Value(), std::numeric_limits<int>::min());
  EXPECT_EQ(Warnings({"IntScriptableData \"Coins\"", "does not fit a 32-bit int"}), 2);
}

TEST_F(DataAssetOperationsTest, Texts) {
  StringScriptableData label("Label", "a");
  label.OnEnabled();

  EXPECT_EQ(label.Format("[{0}]"), "[a]");
  EXPECT_EQ(label.Value(), "a") << "Format leaves the value alone";
  label.Concatenate("bc");
  EXPECT_EQ(label.Value(), "abc");
  // FromObject stores the text form of whatever it is given, and an empty value becomes an empty
  // text.
  label.FromObject(AnyValue(12.5f));
  EXPECT_EQ(label.Value(), "12.5");
  label.FromObject(AnyValue());
  EXPECT_EQ(label.Value(), "");

  // A format that cannot be applied comes back unchanged, with a warning that names the asset.
  EXPECT_EQ(label.Format("[{1}]"), "[{1}]");
  EXPECT_EQ(Warnings({"StringScriptableData \"Label\"", "format \"[{1}]\""}), 1);
}

TEST_F(DataAssetOperationsTest, VectorsTakeTheWorldPositionOfASceneObject) {
  engine::Node& parent = NewNode("Parent");
  // The child sits at (1, 2, 3) inside a parent at (10, 0, 0), so its world position is (11, 2,
  // 3). Using the local position by mistake would give 1 for x. The two-dimensional asset drops z.
  engine::Node& child = t.world().CreateNode("Child", &parent);
  parent.transform().SetLocalPosition({10, 0, 0});
  child.transform().SetLocalPosition({1, 2, 3});
  Vector2ScriptableData aim("Aim");
  Vector3ScriptableData spot("Spot");
  aim.OnEnabled();
  spot.OnEnabled();

  aim.Set(child);
  spot.Set(child);
  EXPECT_EQ(aim.Value(), engine::Vec2(11, 2));
  EXPECT_EQ(spot.Value(), engine::Vec3(11, 2, 3));

  // Add comes before Multiply: (11 + 1) * 2 = 24 and (2 + 1) * -1 = -3.
  aim.Add({1, 1});
  aim.Multiply({2, -1});
  spot.Add({1, 0, 0});
  spot.Multiply({0.5f, 2, -1});
  EXPECT_EQ(aim.Value(), engine::Vec2(24, -3));
  EXPECT_EQ(spot.Value(), engine::Vec3(6, 4, -3));
}

TEST_F(DataAssetOperationsTest, OperationsOnAnAssetThatWasNeverEnabledFailWithItsKey) {
  IntScriptableData lives("Lives", 3);
  // The authored 3 is no fallback. An operation starts from the live value in the bank, and there
  // is none before OnEnabled.
  EXPECT_THROW(lives.Add(1), MissingKeyError);
  int stored = 0;
  EXPECT_FALSE(DataProvider<int>::TryGetValue("Lives", stored)) << "a failed operation stores nothing";
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
