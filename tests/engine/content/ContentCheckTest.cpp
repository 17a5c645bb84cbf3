// Whole-directory checks, asset folders with faults, the scene list, and paths that try to leave
// the content directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "ContentTestSupport.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentPath.h"
#include "engine/content/SceneList.h"
#include "engine/core/Resources.h"
#include "support/TestEngine.h"

namespace content_test {
namespace {

using engine::content::ContentCheck;
using engine::content::ContentPath;
using engine::content::SceneList;

// Runs the check on good content and compares the file lists exactly, so adding, renaming or
// removing a fixture under "good" means updating them too.
TEST(ContentCheckTest, CleanContentPassesAndNothingIsEnabled) {
  RegisterContentTestTypes();
  // The counter is static and shared by the whole process, so tests that ran earlier may have
  // raised it. Only its change across the run means anything, not its absolute value.
  const int enabledBefore = Stash::s_enabledTotal;
  auto result = ContentCheck::Run(FixtureRoot("good"));
  EXPECT_TRUE(result.ok()) << ::testing::PrintToString(Texts(result.errors));
  // The order is part of the expectation: paths sorted as text, subfolders included, so
  // "data/more/extra.json" comes before "data/stash.json". The legacy file is reported as skipped,
  // neither checked nor counted as an error.
  EXPECT_EQ(result.checkedFiles,
            (std::vector<std::string>{"data/more/extra.json", "data/stash.json", "scenes.json",
                                      "scenes/Main.scene.json", "scenes/Second.scene.json",
                                      "templates/Hit.template.json", "templates/Keeper.template.json",
                                      "templates/Spark.template.json"}));
  EXPECT_EQ(result.skippedFiles, (std::vector<std::string>{"data/legacy.json"}));
  EXPECT_EQ(Stash::s_enabledTotal, enabledBefore) << "a check must not enable assets";
}

// Compares the full error list in order. An asset file that depends on a faulty one is reported
// after it, hence d.json before c.json. The template cycle is entered at CycleA, which leads to
// CycleB, where CycleA turns up again. CycleB therefore gets the cycle error first, and CycleA is
// then listed as using a template with errors.
TEST(ContentCheckTest, BrokenContentListsEveryErrorOnce) {
  RegisterContentTestTypes();
  auto result = ContentCheck::Run(FixtureRoot("broken"));
  EXPECT_EQ(
      Texts(result.errors),
      (std::vector<std::string>{
          "data/b.json: at /assets/1/name: asset name \"Coins\" is already used by data/a.json (at "
          "/assets/0/name); asset names must be unique in a resource folder, so this file contributes "
          "nothing",
          "data/d.json: at /fields/amount: expected a whole number (int), found \"lots\"",
          "data/c.json: at /fields/other/asset: refers to an asset of data/d.json, which has errors, so this "
          "file "
          "contributes nothing either",
          "scenes.json: at /scenes/1: path \"../outside.scene.json\" leaves the content directory; write it "
          "relative to the content root, without \"..\"",
          "templates/Bad.template.json: at /root/components/0/fields/cout: Gadget has no field \"cout\" (did "
          "you "
          "mean \"count\"?)",
          "templates/CycleB.template.json: at /root/components/0/fields/prefab/template: template cycle: "
          "templates/CycleA.template.json -> templates/CycleB.template.json -> "
          "templates/CycleA.template.json (a "
          "template cannot contain itself, directly or through other templates)",
          "templates/CycleA.template.json: at /root/children/0/template: template "
          "\"templates/CycleB.template.json\" has errors (listed with its file), so it cannot be used"}));
}

TEST(ContentCheckTest, MissingDirectoryIsOneError) {
  auto result = ContentCheck::Run(FixtureRoot("no-such-folder"));
  // ASSERT rather than EXPECT, because the next line indexes the first error and must not run on
  // an empty list.
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_NE(result.errors[0].message.find("content directory not found"), std::string::npos);
}

// Points the live resource folders at the broken fixtures through the base class, so the tests
// below see what a running game would get rather than what the check reports.
class BrokenRootTest : public ContentRootTest {
 protected:
  BrokenRootTest() : ContentRootTest(FixtureRoot("broken")) {}
};

// One fault costs the whole file, and the loss spreads along references: d.json fails on its own
// field, then c.json fails for referring to it. "Coins" appears once because the first file to use
// the name, a.json, keeps it and the repeat in b.json is dropped.
TEST_F(BrokenRootTest, AssetFolderDropsWholeFilesAndWhatDependsOnThem) {
  std::vector<std::string> names;
  for (Stash* s : engine::Resources::LoadAll<Stash>("data")) names.push_back(s->name());
  // b.json repeats a name, d.json has a bad field, c.json refers into d.json.
  EXPECT_EQ(names, (std::vector<std::string>{"Coins", "Spare"}));
  EXPECT_EQ(engine::Resources::Errors("data").size(), 3u);
}

// Only entry 1 is faulty, yet entry 0 is not registered either. If bad entries were merely left
// out, an entry at index 2 would move to 1 and code loading scenes by index would open the wrong
// one.
TEST_F(BrokenRootTest, SceneListWithAnyErrorRegistersNothing) {
  testing_support::TestEngine t;
  auto errors = SceneList::Register(t.engine.scenes());
  EXPECT_EQ(Texts(errors),
            (std::vector<std::string>{"scenes.json: at /scenes/1: path \"../outside.scene.json\" "
                                      "leaves the content directory; write it relative to the "
                                      "content root, without \"..\""}));
  EXPECT_EQ(t.engine.scenes().sceneCount(), 0) << "a partial list would shift build indices";
}

// Problem sees only the written text and returns an empty string when the path is acceptable, so
// no file has to exist for these cases.
TEST(ContentPathTest, WrittenPathsMustStayUnderTheRoot) {
  struct Case {
    const char* written;
    bool accepted;
  };
  // "a/../../x.json" goes down one level and up two, ending above the root. "a//b.json",
  // "./a.json" and "a/" would stay inside but are refused as well, so a path has to be written in
  // its plain form.
  const Case cases[] = {
      {"templates/Hit.template.json", true},
      {"a", true},
      {"", false},
      {"../x.json", false},
      {"a/../../x.json", false},
      {"/etc/passwd", false},
      {"C:/x.json", false},
      {"a\\b.json", false},
      {"a//b.json", false},
      {"./a.json", false},
      {"a/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentPath::Problem(c.written).empty(), c.accepted) << c.written;
  // The explicit length keeps the embedded zero byte. Built from the bare literal, the string
  // would end at "a", which the table above accepts.
  EXPECT_FALSE(ContentPath::Problem(std::string("a\0b", 3)).empty());
}

// Covers what the text rules cannot see: paths without ".." that still lead out of the root once
// links on disk are followed.
TEST(ContentPathTest, SymbolicLinksOutOfTheRootAreRefused) {
  auto base =
      std::filesystem::temp_directory_path() / ("spinforge-content-links-" + std::to_string(::getpid()));
  // Clears what an aborted run with the same process id may have left, since creating a symbolic
  // link fails if the name is taken.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base / "root/templates");
  // The target is a well-formed template lying beside the root, so its content gives no other
  // reason for a refusal. The temporary stream closes at the end of the statement, so the file is
  // complete before it is read.
  std::ofstream(base / "secret.template.json") << R"({ "kind": "template", "root": { "name": "Secret" } })";
  std::filesystem::create_symlink(base / "secret.template.json", base / "root/templates/link.template.json");
  // This link points back to the folder that holds the root, so "up/secret.template.json" resolves
  // to the file outside.
  std::filesystem::create_directory_symlink(base, base / "root/up");
  std::ofstream(base / "root/templates/real.template.json")
      << R"({ "kind": "template", "root": { "name": "R" } })";

  EXPECT_FALSE(ContentPath::StaysInside(base / "root", "templates/link.template.json"));
  EXPECT_FALSE(ContentPath::StaysInside(base / "root", "up/secret.template.json"));
  EXPECT_TRUE(ContentPath::StaysInside(base / "root", "templates/real.template.json"));
  // A file that does not exist yet still counts as inside; the answer is about location, not
  // existence.
  EXPECT_TRUE(ContentPath::StaysInside(base / "root", "templates/not-yet.json"));

  RegisterContentTestTypes();
  engine::content::ContentLoader checker(base / "root");
  std::vector<engine::content::ContentError> errors;
  EXPECT_EQ(checker.LoadTemplate("templates/link.template.json", &errors), nullptr);
  EXPECT_EQ(Texts(errors),
            (std::vector<std::string>{"templates/link.template.json: path "
                                      "\"templates/link.template.json\" leads outside the content "
                                      "directory (through a symbolic link)"}));
  // Removes links themselves without following them, so the "up" link, which points at its own
  // ancestor, causes no endless descent.
  std::filesystem::remove_all(base);
}

// Inputs that once broke the loader (found by the fuzzer or by hand) must load or fail cleanly.
TEST(ContentRegressionTest, EveryRegressionInputFailsCleanly) {
  RegisterContentTestTypes();
  // The inputs come from "regressions", but the loader's root is the good content.
  engine::content::ContentLoader checker(FixtureRoot("good"));
  auto dir = FixtureRoot("regressions");
  // Iterating a missing directory would throw, so this stops the test with a plain failure first.
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto built = checker.BuildSceneFromText(text, "scenes/fuzz.scene.json");
    // Either outcome is fine for an input, but a failed build must hand back no roots, never half
    // a scene.
    EXPECT_TRUE(built.ok() || built.roots.empty()) << entry.path();
    ++files;
  }
  // Without this, an empty folder would pass with nothing tested.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace content_test
