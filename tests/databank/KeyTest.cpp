/*
 * Checks when two keys count as the same, how a map of keys is searched through non-owning views,
 * and how keys are printed. A key stands either for exact text or for one particular object, and
 * the two sorts must not match each other even when the object's name equals the text.
 */
#include <gtest/gtest.h>

#include "databank/core/Key.h"
#include "engine/core/Object.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

TEST(KeyTest, TextKeysAreEqualOnlyByExactCharacters) {
  EXPECT_EQ(Key("CoinsAmount"), Key(std::string("CoinsAmount")));
  EXPECT_FALSE(Key("CoinsAmount") == Key("coinsamount"));
  EXPECT_FALSE(Key("Coins") == Key("Coins "));
  // A view and an owning key of the same text must hash alike, or a lookup by view would search
  // the wrong bucket.
  EXPECT_EQ(KeyView("x").HashCode(), Key("x").operator KeyView().HashCode());
}

TEST(KeyTest, ObjectKeyMatchesOnlyItsOwnObject) {
  engine::Object a("CoinsAmount");
  engine::Object b("CoinsAmount");
  const Key keyA = Key::ForObject(a);

  EXPECT_EQ(keyA, Key::ForObject(a));
  EXPECT_FALSE(keyA == Key::ForObject(b)) << "two objects with one name are two keys";
  EXPECT_FALSE(keyA == Key("CoinsAmount")) << "an object key never equals its name as text";
  a.SetName("Renamed");
  EXPECT_EQ(keyA, Key::ForObject(a)) << "identity, not the name, makes an object key";
}

TEST(KeyTest, MapFindsTextAndObjectKeysThroughViews) {
  engine::Object asset("Speed");
  KeyMap<int> map;
  map.emplace(Key("Speed"), 1);
  // The text "Speed" and the object named "Speed" must be stored as two entries, not one replacing
  // the other.
  map.emplace(Key::ForObject(asset), 2);

  EXPECT_EQ(map.find("Speed")->second, 1);
  EXPECT_EQ(map.find(std::string_view("Speed"))->second, 1);
  EXPECT_EQ(map.find(KeyView::ForObject(asset))->second, 2);
  EXPECT_EQ(map.find("speed"), map.end());
}

TEST(KeyTest, TextFormQuotesAndEscapesSoOddKeysStayReadable) {
  EXPECT_EQ(KeyView("Coins").ToString(), "\"Coins\"");
  EXPECT_EQ(KeyView("").ToString(), "\"\"");
  EXPECT_EQ(KeyView("a\"b\n\x01").ToString(), "\"a\\\"b\\n\\x01\"");

  engine::Object asset("Speed");
  const std::string text = Key::ForObject(asset).ToString();
  EXPECT_EQ(text, "object \"Speed\" (instance " + std::to_string(asset.InstanceId()) + ")");
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
