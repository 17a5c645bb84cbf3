/*
 * Checks how a link turns the value behind a data asset into formatted text and hands it to its
 * listeners. Each test normally enables an asset so that its value is in the bank, attaches a link
 * to it, then changes the value and compares the texts received. The fixture collects those texts
 * in one list, in order of arrival, so both missing and surplus updates show. Where the setup is
 * faulty, the tests also count the warnings that name the node.
 */
#include "databank/text/TextDataLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "databank/assets/FloatScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/TypedScriptableEvents.h"
#include "databank/core/DataProvider.h"
#include "databank/listeners/TypedScriptableDataListeners.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Testing::SceneTest;

class TextDataLinkTest : public SceneTest {
 protected:
  TextDataLink& Link(ScriptableDataBase* asset, std::string format = "{0}", std::string node = "Label") {
    // The fields and the callback are set inside the setup function because the first text arrives
    // before Link returns. A callback added afterwards would miss it.
    return Add<TextDataLink>(
        [&](TextDataLink& link) {
          link.data = asset;
          link.format = std::move(format);
          link.onDataChanged.Add([this](std::string text) { shown.push_back(std::move(text)); });
        },
        std::move(node));
  }
  // Shared by every link a test creates, so a link expected to stay silent must leave no entry
  // here.
  std::vector<std::string> shown;
};

TEST_F(TextDataLinkTest, ShowsTheCurrentValueAtOnceWhereADataListenerWaitsForAChange) {
  IntScriptableData coins("Coins", 12);
  coins.OnEnabled();
  std::vector<int> heard;
  Add<IntScriptableDataListener>([&](auto& l) {
    l.m_data = &coins;
    l.OnChanged.Add([&heard](int v) { heard.push_back(v); });
  });
  Link(&coins);
  EXPECT_EQ(shown, std::vector<std::string>{"12"});
  EXPECT_TRUE(heard.empty());

  coins.SetValue(13);
  EXPECT_EQ(shown, (std::vector<std::string>{"12", "13"}));
  EXPECT_EQ(heard, std::vector<int>{13});
}

TEST_F(TextDataLinkTest, AppliesItsFormatToEveryValueAndStopsWhenDisabled) {
  FloatScriptableData ratio("Ratio", 0.45f);
  ratio.OnEnabled();
  TextDataLink& link = Link(&ratio, "Done: {0:P0}");
  ratio.SetValue(1.0f);
  // From here on the link must ignore the asset. Otherwise the 0.5 set next would add a third
  // text, \"Done: 50 %\".
  link.SetEnabled(false);
  ratio.SetValue(0.5f);

  EXPECT_EQ(shown, (std::vector<std::string>{"Done: 45 %", "Done: 100 %"}));
}

TEST_F(TextDataLinkTest, HearsRawInvocationsOfAnEventOfTheSameName) {
  IntScriptableData score("Score", 1);
  score.OnEnabled();
  Link(&score);
  // The event is a separate object, tied to the asset and the link by the name \"Score\" alone.
  IntScriptableEvent("Score").Invoke(7);
  // The typed raise also passes through the asset's raw mirror, so the text may hear 7 twice.
  ASSERT_GE(shown.size(), 2u);
  // Looks at the last text instead of the whole list, since 7 may arrive once or twice.
  EXPECT_EQ(shown.back(), "7");
  EXPECT_EQ(score.Value(), 1) << "an event stores nothing";
}

TEST_F(TextDataLinkTest, ABadFormatShowsTheFormatTextAndIsReportedOnce) {
  IntScriptableData coins("Coins", 1);
  coins.OnEnabled();
  Link(&coins, "Coins: {0:N0", "Purse");
  coins.SetValue(2);
  coins.SetValue(3);

  // Three texts come from the initial value 1 and the changes to 2 and 3. Each falls back to the
  // raw format, yet the warning below is logged once.
  EXPECT_EQ(shown, (std::vector<std::string>(3, "Coins: {0:N0")));
  EXPECT_EQ(Warnings({"TextDataLink on node 'Purse'", "format \"Coins: {0:N0\"", "no closing '}'"}), 1);
}

TEST_F(TextDataLinkTest, MissingAssetOrValueIsReportedAndNothingBreaks) {
  Link(nullptr, "{0}", "Empty");
  EXPECT_EQ(Warnings({"TextDataLink on node 'Empty'", "data is not set"}), 1);

  IntScriptableData unloaded("Lives", 3);  // never enabled: no value in the bank
  Link(&unloaded, "{0}", "Lives");
  EXPECT_EQ(Warnings({"TextDataLink on node 'Lives'", "first change", "\"Lives\""}), 1);
  // Writes to the bank by name, without going through the asset. The link picks it up as its first
  // value, and neither link has shown anything before it.
  DataProvider<AnyValue>::SetValue("Lives", AnyValue(4));
  EXPECT_EQ(shown, std::vector<std::string>{"4"});
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
