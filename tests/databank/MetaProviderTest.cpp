/*
 * Checks a store of name and value pairs attached to text keys, and the lookups that lead back
 * from names and values to the keys. Each case writes through SetMetaValue and then queries. The
 * calls are static and share one store, so the exact lists and counts hold only when a case starts
 * with it empty.
 */
#include "databank/services/MetaProvider.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "databank/DataBankFixture.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::DataBankTest;
using Strings = std::vector<std::string>;

class MetaProviderTest : public DataBankTest {};

TEST_F(MetaProviderTest, ResettingAValueListsTheKeyAgainAndQueriesFollowTheCurrentValue) {
  MetaProvider::SetMetaValue("A", "m", "x");
  MetaProvider::SetMetaValue("A", "m", "y");

  // Each write appends the key to the list for the name, even when it is already there, so two
  // writes give A twice. The query by value filters by the current value: y matches both entries,
  // the overwritten x none.
  EXPECT_EQ(MetaProvider::KeysHavingMeta("m"), (Strings{"A", "A"}));
  EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue("m", "y").ToVector(), (Strings{"A", "A"}));
  EXPECT_TRUE(MetaProvider::KeysHavingMetaWithValue("m", "x").empty());
  EXPECT_EQ(MetaProvider::GetMetaValue("A", "m"), "y");
  EXPECT_EQ(MetaProvider::GetMetaValue("A", "n"), "");
  EXPECT_EQ(MetaProvider::GetMetaValue("B", "m"), "");
  EXPECT_TRUE(MetaProvider::HasKey("A"));
  EXPECT_FALSE(MetaProvider::HasKey("B"));
}

TEST_F(MetaProviderTest, AQueryByValueIsEvaluatedWhenIteratedAndResultsAreLive) {
  MetaProvider::SetMetaValue("Sword", "rarity", "common");
  auto epic = MetaProvider::KeysHavingMetaWithValue("rarity", "epic");
  // Both references are taken before further writes and have to stay valid while the containers
  // grow: Sword's map goes from one name to two, the rarity list from one entry to three.
  const MetaProvider::MetaMap& swordMeta = MetaProvider::GetAllMetaForKey("Sword");
  const MetaProvider::KeyList& rare = MetaProvider::KeysHavingMeta("rarity");
  EXPECT_TRUE(epic.empty());

  MetaProvider::SetMetaValue("Sword", "rarity", "epic");
  MetaProvider::SetMetaValue("Shield", "rarity", "epic");
  MetaProvider::SetMetaValue("Sword", "slot", "hand");

  EXPECT_EQ(epic.ToVector(), (Strings{"Sword", "Sword", "Shield"}));
  EXPECT_EQ(swordMeta.size(), 2u);
  EXPECT_EQ(rare.size(), 3u);
  EXPECT_TRUE(MetaProvider::KeysHavingMetaWithValue("unknown", "epic").empty());
  MetaProvider::SetMetaValue("Helm", "unknown", "epic");
  EXPECT_TRUE(MetaProvider::KeysHavingMetaWithValue("unknown", "epic").ToVector() == Strings{"Helm"});
}

TEST_F(MetaProviderTest, PairsYieldTheKeysThatCarryEveryPair) {
  MetaProvider::SetMetaValue("Sword", "rarity", "epic");
  MetaProvider::SetMetaValue("Sword", "slot", "hand");
  MetaProvider::SetMetaValue("Shield", "rarity", "epic");
  MetaProvider::SetMetaValue("Shield", "slot", "arm");
  MetaProvider::SetMetaValue("Stick", "slot", "hand");

  using Pairs = MetaProvider::MetaPairs;
  using Set = std::set<std::string>;
  // Sword and Shield are epic, Sword and Stick have the hand slot, and only Sword is in both
  // groups.
  EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue(Pairs{{"rarity", "epic"}, {"slot", "hand"}}), Set{"Sword"});
  EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue(Pairs{{"rarity", "epic"}}), (Set{"Shield", "Sword"}));
  // A name that was never set matches no key instead of throwing, which empties the whole result.
  // An empty list of pairs also gives no keys, not all of them.
  EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue(Pairs{{"slot", "hand"}, {"colour", "red"}}), Set{});
  EXPECT_EQ(MetaProvider::KeysHavingMetaWithValue(Pairs{}), Set{});
}

TEST_F(MetaProviderTest, AbsentKeysAndMetaNamesAreErrorsThatNameThem) {
  MetaProvider::SetMetaValue("Sword", "rarity", "epic");
  try {
    MetaProvider::GetAllMetaForKey("Axe");
    // Reached only when the lookup returns instead of throwing.
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("\"Axe\""), std::string::npos) << e.what();
  }
  try {
    MetaProvider::KeysHavingMeta("weight");
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("\"weight\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
