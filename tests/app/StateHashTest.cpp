// The state hash at the end of every summary line: FNV-1a 64 over a canonical byte string of the
// player's position, the stored keys and the purse. Equal states hash equally however they were
// reached; one bit of difference in any part gives another hash.
#include "StateHash.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "databank/core/DataProvider.h"
#include "databank/core/ResetDataBank.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TestEngine.h"

namespace {

using engine::PreferenceStore;

TEST(StateHash, IsFnv1a64) {
  // The published FNV-1a 64 values for these texts.
  EXPECT_EQ(StateHash::Fnv1a64(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(StateHash::Fnv1a64("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(StateHash::Fnv1a64("foobar"), 0x85944171f73967e8ull);
  EXPECT_EQ(StateHash::Text(0xaf63dc4c8601ec8cull), "state af63dc4c8601ec8c");
  EXPECT_EQ(StateHash::Text(0x1f), "state 000000000000001f") << "always 16 digits";
}

class StateHashTest : public testing::Test {
 protected:
  StateHashTest() { ZelvoGames::Internal::DataBank::ResetDataBank(); }
  ~StateHashTest() override { ZelvoGames::Internal::DataBank::ResetDataBank(); }

  engine::Node& Player(engine::Vec3 position) {
    engine::Node& holder = test.world().CreateNode("Holder");
    engine::Node& player = test.world().CreateNode("Player", &holder);
    player.SetTag("Player");
    player.transform().SetPosition(position);
    return player;
  }
  std::string Bytes(std::optional<int> purse = std::nullopt) {
    return StateHash::CanonicalBytes(&test.world(), *prefs, purse);
  }

  testing_support::TestEngine test;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::InMemory();
};

TEST_F(StateHashTest, TheCanonicalBytesSpellOutPositionKeysAndPurse) {
  Player({1.0f, -2.0f, 0.5f});
  prefs->SetInt("b", -1);
  prefs->SetInt("A", 258);
  // "spinforge-state-1", 'P' and the float bits 0x3F800000 (1), 0xC0000000 (-2), 0x3F000000 (0.5)
  // little-endian; 2 keys; "A" (length 1) = 258 = 0x102; "b" = -1; 'C' and 77 = 0x4D.
  const std::string expected = std::string("spinforge-state-1") + "P" + std::string("\x00\x00\x80\x3F", 4) +
                               std::string("\x00\x00\x00\xC0", 4) + std::string("\x00\x00\x00\x3F", 4) +
                               std::string("\x02\x00\x00\x00", 4) + std::string("\x01\x00\x00\x00", 4) + "A" +
                               std::string("\x02\x01\x00\x00", 4) + std::string("\x01\x00\x00\x00", 4) + "b" +
                               std::string("\xFF\xFF\xFF\xFF", 4) + "C" + std::string("\x4D\x00\x00\x00", 4);
  EXPECT_EQ(Bytes(77), expected);
}

TEST_F(StateHashTest, EachPartChangesTheHashAndNothingElseDoes) {
  engine::Node& player = Player({3, 0, 10});
  prefs->SetInt("CoinsAmount", 5);
  prefs->SetInt("CurrentLevel", 2);
  ZelvoGames::Internal::DataBank::DataProvider<int>::SetValue("CoinsAmount", 40);
  const std::uint64_t base = StateHash::Of(&test.world(), *prefs);
  EXPECT_EQ(base, StateHash::Fnv1a64(Bytes(40))) << "Of reads the purse from the data bank";

  // The same state reached another way: keys stored in another order, other nodes and data.
  {
    auto other = PreferenceStore::InMemory();
    other->SetInt("CurrentLevel", 2);
    other->SetInt("Gone", 1);
    other->DeleteKey("Gone");
    other->SetInt("CoinsAmount", 5);
    test.world().CreateNode("Scenery").SetTag("Untagged");
    ZelvoGames::Internal::DataBank::DataProvider<float>::SetValue("CoinsAmount", 9.5f);  // another kind
    EXPECT_EQ(StateHash::Of(&test.world(), *other), base);
  }

  std::set<std::uint64_t> hashes{base};
  auto differs = [&](const char* what) {
    const std::uint64_t h = StateHash::Of(&test.world(), *prefs);
    EXPECT_TRUE(hashes.insert(h).second) << what << " gives a hash seen before";
  };
  player.transform().SetPosition({std::nextafter(3.0f, 4.0f), 0, 10});
  differs("one bit of x");
  player.transform().SetPosition({3, 0, 10});
  prefs->SetInt("CurrentLevel", 3);
  differs("a stored value");
  prefs->SetInt("Extra", 0);
  differs("one more key, even at 0");
  ZelvoGames::Internal::DataBank::DataProvider<int>::SetValue("CoinsAmount", 41);
  differs("the purse");
  ZelvoGames::Internal::DataBank::ResetDataBank();
  differs("no purse");
  player.parent()->SetActive(false);
  differs("no active player");
  EXPECT_EQ(Bytes()[17], '-') << "an inactive player counts as none";
  EXPECT_EQ(StateHash::CanonicalBytes(nullptr, *prefs, std::nullopt), Bytes()) << "no world: no player";
}

}  // namespace
