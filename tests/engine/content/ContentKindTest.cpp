// Files that do not say what they are, and values too long to quote: a data file whose "kind" is
// missing or wrong is an error wherever it is read (the check and the game's resource folders), and
// no error line quotes a huge value whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "ContentTestSupport.h"
#include "engine/content/ContentCheck.h"
#include "support/TestEngine.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;
using engine::content::ContentCheck;
using engine::content::ContentError;

// A content root of its own, with one good asset file in data/ and whatever a test adds.
class ScratchRootTest : public ContentRootTest {
 protected:
  ScratchRootTest() : ContentRootTest(MakeRoot()) {}
  ~ScratchRootTest() override { fs::remove_all(m_root); }

  static fs::path MakeRoot() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    fs::path dir = fs::temp_directory_path() / ("spinforge-kind-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "good.json")
        << R"({ "kind": "assets", "assets": [ { "type": "Stash", "name": "Reward", "fields": { "amount": 5 } } ] })";
    return dir;
  }
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((m_root / file).parent_path());
    std::ofstream(m_root / file) << text;
  }
};

struct KindCase {
  std::string name;
  std::string document;  // data/bad.json
  std::string error;     // the one error, file and pointer included
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kExpected = "one of \"scene\", \"template\", \"assets\" and \"asset\"";
const std::string kAssets =
    R"("assets": [ { "type": "Stash", "name": "Bonus", "fields": { "amount": 9 } } ])";

const KindCase kKindCases[] = {
    {"Misspelt", R"({ "kind": "asets", )" + kAssets + " }",
     "data/bad.json: at /kind: unknown kind \"asets\" (expected " + kExpected +
         ") (did you mean \"assets\"?)"},
    {"Empty", R"({ "kind": "", )" + kAssets + " }",
     "data/bad.json: at /kind: \"kind\" is empty; it must be " + kExpected},
    {"Missing", "{ " + kAssets + " }",
     "data/bad.json: a content file needs \"kind\": " + kExpected +
         " (a file of another format holds no JSON object at its top)"},
    {"NotAString", R"({ "kind": 3, )" + kAssets + " }",
     "data/bad.json: at /kind: expected \"kind\" to be " + kExpected + ", found 3"},
};

class ContentKindTest : public ScratchRootTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ContentKindTest, IsAnErrorForTheCheckAndForTheGame) {
  Write("data/bad.json", GetParam().document);

  auto checked = ContentCheck::Run(m_root);
  EXPECT_EQ(Texts(checked.errors), std::vector<std::string>{GetParam().error});
  EXPECT_TRUE(checked.skippedFiles.empty()) << ::testing::PrintToString(checked.skippedFiles);

  // The game's resource folder: the good file loads, the bad one says why it gives nothing.
  std::vector<std::string> names;
  for (Stash* stash : engine::Resources::LoadAll<Stash>("data")) names.push_back(stash->name());
  EXPECT_EQ(names, std::vector<std::string>{"Reward"});
  EXPECT_EQ(engine::Resources::Errors("data"), std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentKindTest, ::testing::ValuesIn(kKindCases),
                         [](const auto& tc) { return tc.param.name; });

TEST_F(ScratchRootTest, FilesOfAnotherFormatAndOtherKindsAreLeftToTheirLoaders) {
  Write("data/legacy.json", R"([ { "kind": "int", "name": "Legacy", "value": 1 } ])");
  Write("data/Spark.template.json", R"({ "kind": "template", "root": { "name": "Spark" } })");
  auto checked = ContentCheck::Run(m_root);
  EXPECT_TRUE(checked.ok()) << ::testing::PrintToString(Texts(checked.errors));
  EXPECT_EQ(checked.skippedFiles, std::vector<std::string>{"data/legacy.json"});
  EXPECT_EQ(engine::Resources::LoadAll<Stash>("data").size(), 1u);
  EXPECT_TRUE(engine::Resources::Errors("data").empty());
}

TEST_F(ScratchRootTest, AHugeUnknownKeyIsQuotedShortWithItsLength) {
  const std::string huge(1 << 20, 'k');
  Write("scenes/Big.scene.json",
        R"({ "kind": "scene", "nodes": [ { "name": "A", ")" + huge + R"(": 1 } ] })");
  testing_support::TestEngine t;
  auto loaded = loader().LoadScene("scenes/Big.scene.json", t.world());
  ASSERT_EQ(loaded.errors.size(), 1u);
  const std::string line = loaded.errors[0].ToString();
  const std::string shown(ContentError::kQuoteLimit, 'k');
  EXPECT_EQ(line, "scenes/Big.scene.json: at /nodes/0/" + shown + "...: unknown node key \"" + shown +
                      "...\" (1048576 characters)");
}

TEST(ContentErrorQuote, QuotesShortTextWholeAndCutsLongTextBetweenCharacters) {
  EXPECT_EQ(ContentError::Quote("GameManger"), "\"GameManger\"");
  EXPECT_EQ(ContentError::Quote(std::string(80, 'a')), "\"" + std::string(80, 'a') + "\"");
  EXPECT_EQ(ContentError::Quote(std::string(81, 'a')), "\"" + std::string(80, 'a') + "...\" (81 characters)");
  // "é" is two bytes: after the leading "x", the cut at byte 80 falls inside the 40th one.
  std::string text = "x";
  for (int i = 0; i < 41; ++i) text += "\xc3\xa9";
  std::string shown = "x";
  for (int i = 0; i < 39; ++i) shown += "\xc3\xa9";
  EXPECT_EQ(ContentError::Quote(text), "\"" + shown + "...\" (83 characters)");
}

}  // namespace
}  // namespace content_test
