// Loading the "data" folder at scene start, before every other component reads the bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "databank/core/DataProvider.h"
#include "databank/core/MissingKeyError.h"
#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/flow/DataBankProxy.h"
#include "game/flow/Extensions.h"

namespace {

namespace fs = std::filesystem;
using ZelvoGames::Internal::DataBank::DataProvider;

// Writes small JSON assets into a temporary content root, loads a scene with a DataBankProxy in it
// and checks what the bank then holds. Reader copies the bank's value in its own OnCreate, so its
// field shows whether the data had arrived by then. Assets have to be written before LoadScene,
// because they are read while the scene starts. The last two tests write no files and check the
// key operations and key names directly.
class Reader : public engine::Component {
  SPINFORGE_COMPONENT(Reader)
  int seen = -1;
  void OnCreate() override { seen = DataProvider<int>::GetValue("Lives"); }
};

class DataBankProxyTest : public GameFixture {
 protected:
  DataBankProxyTest() {
    // Process id plus test name keeps the folders of test processes running side by side apart, so
    // none deletes another's files.
    root = fs::temp_directory_path() / ("spinforge-proxy-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An ofstream does not create directories, so data has to exist before the first Write.
    fs::create_directories(root / "data");
    engine::Resources::SetContentRoot(root);
  }
  ~DataBankProxyTest() override { fs::remove_all(root); }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root / "data" / file) << text;
  }

  fs::path root;
};

TEST_F(DataBankProxyTest, RunsBeforeComponentsCreatedEarlierInTheScene) {
  Write("lives.json", R"({ "kind": "asset", "type": "IntScriptableData", "name": "Lives",
                          "fields": { "m_editorValue": 3 } })");
  Reader* reader = nullptr;
  t.LoadScene([&](engine::World& w) {
    // Added before the proxy on purpose: seen becomes 3 only if the load does not wait for the
    // proxy's turn in creation order.
    reader = &w.CreateNode("first").AddComponent<Reader>();
    w.CreateNode("proxy").AddComponent<DataBankProxy>();
  });
  EXPECT_EQ(reader->seen, 3);
  EXPECT_EQ(DataBankProxy::Instance()._dataBankLinks.count("Lives"), 1u);
}

TEST_F(DataBankProxyTest, ADuplicateNameIsReportedAndTheFirstAssetWins) {
  Write("a.json", R"({ "kind": "asset", "type": "IntScriptableData", "name": "Lives",
                      "fields": { "m_editorValue": 3 } })");
  Write("b.json", R"({ "kind": "asset", "type": "IntScriptableData", "name": "Lives",
                      "fields": { "m_editorValue": 9 } })");
  engine::Log::ClearCaptured();
  t.LoadScene([](engine::World& w) { w.CreateNode("proxy").AddComponent<DataBankProxy>(); });
  bool reported = false;
  for (const auto& line : engine::Log::Captured())
    reported |= line.message.find("asset name \"Lives\" is already used by data/a.json") != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(DataBankProxy::Instance()._dataBankLinks.size(), 1u);
}

TEST_F(GameFixture, KeyOperationsFollowTheBankRules) {
  using ZelvoGames::Internal::DataBank::MissingKeyError;
  // A key that was never set does not count as 0: incrementing and reading both throw.
  EXPECT_THROW(Extensions::IncrementInt(Datakeys::StepsInLevel), MissingKeyError);
  EXPECT_THROW(Extensions::Get<int>(Datakeys::StepsInLevel), MissingKeyError);

  Extensions::Set<int>(Datakeys::CurrentStep, 7);
  std::vector<int> heard;
  engine::Subscription s =
      Extensions::Subscribe<int>(Datakeys::CurrentStep, [&](const int& v) { heard.push_back(v); });
  Extensions::Set<int>(Datakeys::CurrentStep, 7);
  Extensions::IncrementInt(Datakeys::CurrentStep);
  s.Reset();
  Extensions::Set<int>(Datakeys::CurrentStep, 1);
  // Subscribing at 7 and setting 7 again give a single 7 between them, the increment gives 8, and
  // the 1 set after Reset goes unheard.
  EXPECT_EQ(heard, (std::vector<int>{7, 8}));
  EXPECT_EQ(DataProvider<int>::GetValue("CurrentStep"), 1) << "the key's text is the member's name";
}

TEST(GameKeys, NamesRoundTrip) {
  EXPECT_EQ(ToString(Datakeys::EndingMultiplier), "EndingMultiplier");
  EXPECT_EQ(ParseDatakeys("SpinSpeedLevel"), Datakeys::SpinSpeedLevel);
  // Parsing is case-sensitive, and an unknown name gives an empty optional.
  EXPECT_FALSE(ParseDatakeys("coinsamount").has_value());
  EXPECT_EQ(ToString(EventsKeys::OnLevelStart), "OnLevelStart");
  EXPECT_EQ(ToString(static_cast<Datakeys>(99)), "");
}

}  // namespace
