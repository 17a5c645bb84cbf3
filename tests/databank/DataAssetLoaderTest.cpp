/*
 * Exercises the loader that turns JSON into data assets, both from text in memory through Parse
 * and from a folder of files through LoadDataAssets. A result carries the loaded assets next to a
 * list of errors, and each file counts as a unit: one error in it and none of its assets appear.
 * Loading does not put values in the bank, which happens when OnEnabled is called on an asset. The
 * fixture gives every test an empty bank and a fresh temporary folder, and removes both
 * afterwards.
 */
#include "databank/DataAssetLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "databank/AnyValue.h"
#include "databank/DataBankFixture.h"
#include "databank/DataProvider.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

namespace fs = std::filesystem;

// Joins the errors one per line for failure messages. The text is empty when there are none.
std::string Errors(const DataAssetLoadResult& result) {
  std::string text;
  for (const auto& e : result.errors) text += e.ToString() + "\n";
  return text;
}

// Tests that call LoadDataAssets put their files in m_folder through Write. Tests that call Parse
// need no files but get the folder anyway.
class DataAssetLoaderTest : public Testing::DataBankTest {
 protected:
  void SetUp() override {
    DataBankTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    m_folder =
        fs::temp_directory_path() / ("databank-loader-" + std::to_string(::getpid()) + "-" + info->name());
    // Clears what an aborted run with the same process id may have left, since stray files would
    // be loaded too.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order, the folder first and the base fixture last.
    fs::remove_all(m_folder);
    DataBankTest::TearDown();
  }

  // The relative path may name subfolders, as in "a/z.json". They are created first because
  // opening a stream does not create folders.
  fs::path Write(const fs::path& relative, const std::string& text) {
    fs::path path = m_folder / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader can read it. Binary mode keeps line ends as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fs::path m_folder;
};

// The json field is raw JSON pasted into the asset text, so the string case has to bring its own
// quotes.
struct KindCase {
  const char* kind;
  const char* json;
  AnyValue expected;
};

TEST_F(DataAssetLoaderTest, EveryKindLoadsItsStartingValue) {
  const std::vector<KindCase> cases = {
      {"bool", "true", AnyValue(true)},
      {"int", "-42", AnyValue(-42)},
      {"int", "2147483647", AnyValue(2147483647)},
      {"float", "1.5", AnyValue(1.5f)},
      {"float", "3", AnyValue(3.0f)},
      {"string", "\"Forge\"", AnyValue("Forge")},
      {"vector2", "[1, 2.5]", AnyValue(engine::Vec2(1, 2.5f))},
      {"vector3", "[0, 0, 30]", AnyValue(engine::Vec3(0, 0, 30))},
      {"quaternion", "[0, 0, 0, 1]", AnyValue(engine::Quat())},
  };
  for (const auto& c : cases) {
    // The first case becomes {"kind": "bool", "name": "A", "value": true}.
    const std::string text =
        std::string(R"({"kind": ")") + c.kind + R"(", "name": "A", "value": )" + c.json + "}";
    auto result = DataAssetLoader::Parse(text, "a.json");
    ASSERT_TRUE(result.ok()) << c.kind << ": " << Errors(result);
    ASSERT_EQ(result.assets.size(), 1u);
    auto& asset = *result.assets[0];
    EXPECT_EQ(asset.KindName(), c.kind);
    // The starting value becomes the live one on enabling, so this has to come before RawValue is
    // compared. AnyValue equality needs equal types, so "3" for the float kind must arrive as 3.0f
    // and not as an int.
    asset.OnEnabled();
    EXPECT_EQ(asset.RawValue(), c.expected)
        << c.kind << " " << c.json << " gave " << asset.RawValue().ToString();
    // Each case uses the name "A", so the bank is emptied to keep one case's value from reaching
    // the next.
    ResetDataBank();
  }
}

TEST_F(DataAssetLoaderTest, LoadsFoldersRecursivelyInPathOrderWithoutEnabling) {
  // Written before a/z.json although it sorts after it, so the expected order can come from the
  // paths and not from the order of creation. The text also shows that both comment styles are
  // accepted.
  Write("b.json", R"(
    // economy
    [ { "kind": "int", "name": "CoinsAmount", "value": 10 },
      /* kept apart from the shared key */
      { "kind": "int", "name": "Private", "value": 1, "useNameAsKey": false } ])");
  Write("a/z.json", R"({ "kind": "float", "name": "Speed", "value": 2 })");
  // Would be a syntax error if it were read, so ok() below also proves that it is skipped.
  Write("notes.txt", "not an asset");

  auto result = DataAssetLoader::LoadDataAssets(m_folder);

  ASSERT_TRUE(result.ok()) << Errors(result);
  ASSERT_EQ(result.assets.size(), 3u);
  EXPECT_EQ(result.assets[0]->name(), "Speed");
  EXPECT_EQ(result.assets[1]->name(), "CoinsAmount");
  EXPECT_EQ(result.assets[2]->name(), "Private");
  EXPECT_TRUE(result.assets[1]->UseNameAsKey);
  EXPECT_FALSE(result.assets[2]->UseNameAsKey);

  int coins = 0;
  EXPECT_FALSE(DataProvider<int>::TryGetValue("CoinsAmount", coins)) << "loading must not enable";
  for (auto& asset : result.assets) asset->OnEnabled();
  EXPECT_EQ(DataProvider<int>::GetValue("CoinsAmount"), 10);
}

// An empty path stands for the document's top level. A missing field is reported at the object
// that lacks it, so it has the empty path here, while a wrong value is reported at the field
// itself.
struct ErrorCase {
  const char* what;
  const char* text;
  const char* path;     // expected JSON path of the first error
  const char* message;  // expected part of its message
};

// The syntax error's position counts from 1: in the third line the stray brace follows a space,
// the seven characters of "value" with its quotes, a colon and another space, which makes it
// column 11. In the last case the second asset is the one reported, and its message points back to
// the first at /0.
TEST_F(DataAssetLoaderTest, BadInputIsReportedWithPathAndExpectation) {
  const std::vector<ErrorCase> cases = {
      {"syntax error", "{\"kind\": \"int\",\n \"name\": \"X\",\n \"value\": }", "", "line 3, column 11"},
      {"empty file", "", "", "not valid JSON"},
      {"top level is a number", "12", "", "expected a data asset object or an array of them, found 12"},
      {"array item is not an object", R"([{"kind": "int", "name": "A", "value": 1}, "B"])", "/1",
       "expected a data asset object"},
      {"unknown kind", R"({"kind": "integer", "name": "A", "value": 1})", "/kind",
       "unknown kind \"integer\""},
      {"kind not a string", R"({"kind": 3, "name": "A", "value": 1})", "/kind", "expected a kind name"},
      {"missing kind", R"({"name": "A", "value": 1})", "", "missing \"kind\""},
      {"missing name", R"({"kind": "int", "value": 1})", "", "missing \"name\""},
      {"empty name", R"({"kind": "int", "name": "", "value": 1})", "/name", "non-empty string"},
      {"missing value", R"({"kind": "int", "name": "A"})", "", "missing \"value\""},
      {"int given text", R"({"kind": "int", "name": "A", "value": "3"})", "/value",
       "expected a whole number from -2147483648 to 2147483647, found \"3\""},
      {"int given a fraction", R"({"kind": "int", "name": "A", "value": 3.5})", "/value", "found 3.5"},
      {"int too large", R"({"kind": "int", "name": "A", "value": 2147483648})", "/value", "whole number"},
      {"bool given a number", R"({"kind": "bool", "name": "A", "value": 1})", "/value",
       "expected true or false"},
      {"float too large", R"({"kind": "float", "name": "A", "value": 1e39})", "/value", "range of a float"},
      {"vector3 too short", R"({"kind": "vector3", "name": "A", "value": [1, 2]})", "/value",
       "expected an array of 3 numbers [x, y, z], found an array of 2 items"},
      {"vector2 item not a number", R"({"kind": "vector2", "name": "A", "value": [1, "y"]})", "/value/1",
       "expected a number, found \"y\""},
      {"misspelt field", R"({"kind": "int", "name": "A", "vaule": 1, "value": 1})", "/vaule",
       "unknown field \"vaule\""},
      {"flag not a boolean", R"({"kind": "int", "name": "A", "value": 1, "useNameAsKey": "no"})",
       "/useNameAsKey", "must be true or false"},
      {"same kind and name twice",
       R"([{"kind": "int", "name": "A", "value": 1}, {"kind": "int", "name": "A", "value": 2}])", "/1/name",
       "already exists (mem.json at /0)"},
  };
  for (const auto& c : cases) {
    auto result = DataAssetLoader::Parse(c.text, "mem.json");
    EXPECT_TRUE(result.assets.empty()) << c.what << ": a file with an error must contribute nothing";
    ASSERT_FALSE(result.errors.empty()) << c.what;
    // Further errors are not looked at, so a case may cause more than one as long as the expected
    // one comes first.
    const DataAssetError& error = result.errors[0];
    EXPECT_EQ(error.file, fs::path("mem.json")) << c.what;
    EXPECT_EQ(error.jsonPath, c.path) << c.what << ": " << error.ToString();
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.ToString();
  }
}

TEST_F(DataAssetLoaderTest, ErrorTextNamesFileAndPath) {
  // The text comes from memory and the path serves as a label in the error, so no such file has to
  // exist.
  auto result = DataAssetLoader::Parse(R"([{"kind": "int", "name": "A", "value": true}])", "data/coins.json");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(
      result.errors[0].ToString(),
      "data/coins.json: at /0/value: expected a whole number from -2147483648 to 2147483647, found true");
}

TEST_F(DataAssetLoaderTest, AllProblemsOfAFileAreReported) {
  // A bad value and an unknown kind give one error each. The first must not stop the check of the
  // second item.
  auto result = DataAssetLoader::Parse(
      R"([{"kind": "int", "name": "A", "value": "x"}, {"kind": "nope", "name": "B", "value": 1}])", "m.json");
  EXPECT_EQ(result.errors.size(), 2u) << Errors(result);
}

TEST_F(DataAssetLoaderTest, BadFileIsDroppedWholeAndGoodFilesStillLoad) {
  // "Good" is valid by itself but shares the file with "Bad", whose 1.5 is no whole number, so
  // neither may load.
  Write("a.json",
        R"([{"kind": "int", "name": "Good", "value": 1}, {"kind": "int", "name": "Bad", "value": 1.5}])");
  Write("b.json", R"({"kind": "bool", "name": "Vibration", "value": true})");

  auto result = DataAssetLoader::LoadDataAssets(m_folder);

  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].file, m_folder / "a.json");
  EXPECT_EQ(result.errors[0].jsonPath, "/1/value");
  ASSERT_EQ(result.assets.size(), 1u);
  EXPECT_EQ(result.assets[0]->name(), "Vibration");
}

TEST_F(DataAssetLoaderTest, DuplicateAcrossFilesDropsTheLaterFileAndNamesTheEarlierOne) {
  Write("a.json", R"({"kind": "int", "name": "Coins", "value": 1})");
  // "Other" clashes with nothing, yet it goes down with its file. That leaves one asset from
  // a.json and two from c.json, the 3 expected below.
  Write("b.json",
        R"([{"kind": "int", "name": "Other", "value": 5}, {"kind": "int", "name": "Coins", "value": 2}])");
  // Same name but another kind, or not keyed by name: no conflict.
  Write("c.json", R"([{"kind": "float", "name": "Coins", "value": 1},
                      {"kind": "int", "name": "Coins", "value": 3, "useNameAsKey": false}])");

  auto result = DataAssetLoader::LoadDataAssets(m_folder);

  ASSERT_EQ(result.errors.size(), 1u) << Errors(result);
  EXPECT_EQ(result.errors[0].file, m_folder / "b.json");
  // The message is searched for the path with forward slashes, hence generic_string().
  EXPECT_NE(result.errors[0].message.find((m_folder / "a.json").generic_string()), std::string::npos)
      << result.errors[0].message;
  EXPECT_EQ(result.assets.size(), 3u) << "a.json and c.json load; b.json contributes nothing";
}

TEST_F(DataAssetLoaderTest, MissingFolderIsOneClearError) {
  // SetUp has just made m_folder empty, so this subfolder cannot exist.
  auto result = DataAssetLoader::LoadDataAssets(m_folder / "absent");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_NE(result.errors[0].message.find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace ZelvoGames::Internal::DataBank
