// The game on broken content: a copy of the real content with one mistake must not start (no
// frames, no picture of an empty world) but list the errors and exit with 1, and --check-content
// must find the same mistake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramRun.h"
#include "engine/core/Resources.h"

namespace {

namespace fs = std::filesystem;

using app_test::RunResult;

// One mistake to plant in a copy of the content. `written` must occur in the file as it stands,
// since only its first occurrence is replaced; an empty `broken` deletes the text.
struct BrokenContentCase {
  const char* name;
  const char* file;     // relative to the content folder
  const char* written;  // a text of the file...
  const char* broken;   // ...replaced by this
  const char* error;    // the line that names the mistake
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by name instead
// of dumping the struct's bytes.
void PrintTo(const BrokenContentCase& c, std::ostream* os) {
  *os << c.name;
}

// In the case that removes the whole entry, `written` includes the trailing comma, so the file
// stays valid JSON and the missing kind is the mistake that gets reported.
const BrokenContentCase kCases[] = {
    {"LevelSceneWithABadField", "scenes/Level.scene.json", R"("name": "Level",)",
     R"("name": "Level", "unknownKey": 1,)",
     "scenes/Level.scene.json: at /unknownKey: unknown scene file key \"unknownKey\""},
    // The level's values would silently fall back to zero (the reward among them).
    {"DataFileWithAMisspeltKind", "data/level-values.json", R"("kind": "assets")", R"("kind": "asets")",
     "data/level-values.json: at /kind: unknown kind \"asets\""},
    {"DataFileWithoutAKind", "data/level-values.json", R"("kind": "assets",)", "",
     "data/level-values.json: a content file needs \"kind\""},
};

class BrokenContentRunTest : public testing::TestWithParam<BrokenContentCase> {
 protected:
  void SetUp() override {
    dir = app_test::TempDir(std::string("broken-") + GetParam().name);
    content = dir / "content";
    fs::copy(engine::Resources::ContentRoot(), content, fs::copy_options::recursive);
    const fs::path file = content / GetParam().file;
    std::string text;
    {
      // The inner scope closes the reader before the same file is opened for writing further down.
      std::ifstream in(file);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t at = text.find(GetParam().written);
    // Stops here when the text is gone: replace() at npos would throw std::out_of_range. A fatal
    // failure in SetUp skips the test body, while TearDown still removes the folder.
    ASSERT_NE(at, std::string::npos) << GetParam().written << " is no longer in " << file;
    text.replace(at, std::string(GetParam().written).size(), GetParam().broken);
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // program started later reads the complete broken text.
    std::ofstream(file) << text;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  fs::path content;
};

TEST_P(BrokenContentRunTest, TheGameDoesNotStartAndTheCheckFindsTheSameMistake) {
  const fs::path shot = dir / "shot.png";
  // Without --headless the run would go on to draw, so the screenshot is a real probe; removing
  // both display variables keeps it from opening a window.
  RunResult r = app_test::Spinforge("--frames 2 --screenshot " + shot.string() + " --content " +
                                        content.string() + " --prefs " + (dir / "save.sqlite3").string(),
                                    "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find(GetParam().error), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the game does not run on broken content"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("frames,"), std::string::npos) << "no frame may run: " << r.output;
  EXPECT_FALSE(fs::exists(shot)) << "no picture of an empty world";

  RunResult check = app_test::Spinforge("--check-content " + content.string());
  EXPECT_EQ(check.exitCode, 1) << check.output;
  EXPECT_NE(check.output.find(GetParam().error), std::string::npos) << check.output;
}

// GoogleTest wants suffixes that are unique and made of letters, digits or underscores, so the
// names in the table must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentRunTest, testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(BrokenContentRun, TheErrorCountSpeaksOfOneErrorOrOfMany) {
  const fs::path dir = app_test::TempDir("error-count");
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes.json") << R"({ "scenes": ["scenes/One.scene.json"] })";
  std::ofstream(dir / "scenes" / "One.scene.json")
      << R"({ "kind": "scene", "nodes": [ { "name": "A", "layer": 40 } ] })";
  RunResult one = app_test::Spinforge("--headless --frames 1 --content " + dir.string() + " --prefs " +
                                      (dir / "save.sqlite3").string());
  EXPECT_EQ(one.exitCode, 1) << one.output;
  EXPECT_NE(one.output.find("(1 error above)"), std::string::npos) << one.output;

  // Opening the file again truncates it; the second node adds one more refused layer, which takes
  // the count from 1 to 2 and the wording to the plural.
  std::ofstream(dir / "scenes" / "One.scene.json")
      << R"({ "kind": "scene", "nodes": [ { "name": "A", "layer": 40 }, { "name": "B", "layer": 41 } ] })";
  RunResult two = app_test::Spinforge("--headless --frames 1 --content " + dir.string() + " --prefs " +
                                      (dir / "save.sqlite3").string());
  EXPECT_NE(two.output.find("(2 errors above)"), std::string::npos) << two.output;
  fs::remove_all(dir);
}

}  // namespace
