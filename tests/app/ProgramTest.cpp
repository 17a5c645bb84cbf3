// The program as a player or CI runs it: options, the headless run and its save file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommandLine.h"
#include "ProgramRun.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

using app_test::RunResult;
using app_test::Spinforge;
using app_test::TempDir;

// Tests the program from outside and its option parser from inside. The Program tests start the
// built binary through a shell, wait for it to end and judge its exit code, its merged output and
// the files it leaves; the CommandLine tests call ParseCommandLine directly and look at the parsed
// options. Exit codes carry meaning: 0 for success, 1 when checked content has errors, 2 for bad
// options. Runs that need files work in a scratch folder of their own, removed at the end.
TEST(Program, HelpListsTheOptions) {
  RunResult r = Spinforge("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--seed", "--prefs", "--input", "--record",
                             "--autopilot", "--levels", "--help", "-h, --help"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  RunResult shortForm = Spinforge("-h");
  EXPECT_EQ(shortForm.exitCode, 0);
  EXPECT_EQ(shortForm.output, r.output);
}

// Each command must fail with exit code 2 and a message that names the option at fault.
TEST(Program, BadOptionsGetOneLineNamingTheOptionAndExitCode2) {
  // The arguments go through a shell, so '' reaches the program as an empty argument, which is a
  // different mistake from leaving the value out. The second field is a part of the message, not
  // all of it.
  struct Case {
    const char* args;
    const char* named;
  };
  for (Case c :
       {Case{"--bogus", "'--bogus'"}, Case{"--frames", "--frames needs a value"},
        Case{"--frames ten", "--frames: 'ten'"}, Case{"--frames -3", "--frames"},
        Case{"--seed 1x", "--seed: '1x'"}, Case{"--prefs", "--prefs needs a value"},
        Case{"--content /no/such/dir", "--content"},
        // An empty value is a script's mistake (an unset variable), never "the default".
        Case{"--prefs ''", "--prefs: the value is empty"},
        Case{"--content ''", "--content: the value is empty"},
        Case{"--check-content ''", "--check-content: the value is empty"},
        Case{"--input", "--input needs a value"}, Case{"--record ''", "--record: the value is empty"},
        Case{"--levels", "--levels needs a value"}, Case{"--levels 0", "--levels: '0'"},
        Case{"--levels -2", "--levels"}, Case{"--levels 2.5", "--levels: '2.5'"},
        Case{"--levels 99999999999", "--levels: '99999999999'"},
        Case{"--autopilot --input /dev/null", "give one of them"}}) {
    RunResult r = Spinforge(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << c.args << " -> " << r.output;
    // Standard error is merged into the output, so a single newline proves that nothing else, such
    // as a usage text or a log line, was printed on either stream.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

// The summary ties frames to simulated time: 30 frames make 0.50 seconds, a fixed step of 1/60
// second, however long the run really takes. A change of the step changes this text.
TEST(Program, HeadlessRunPrintsASummaryAndWritesTheSixPersistedKeys) {
  fs::path dir = TempDir("headless");
  fs::path prefs = dir / "save.sqlite3";
  RunResult r = Spinforge("--headless --frames 30 --seed 3 --prefs " + prefs.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("30 frames, 0.50 simulated seconds, scene \"Level\" (build index 0)"),
            std::string::npos)
      << r.output;
  // The save file is opened only after the program has ended, since running it waits for the exit.
  // The keys are checked for presence alone, not for their values.
  auto store = engine::PreferenceStore::Open(prefs);
  for (const char* key :
       {"CurrentLevel", "CoinsAmount", "UsingVibrations", "DamageLevel", "SizeLevel", "SpinSpeedLevel"})
    EXPECT_TRUE(store->HasKey(key)) << key;
  fs::remove_all(dir);
}

// The bad file must be kept under a new name rather than deleted, and the run must still succeed.
TEST(Program, AGarbageSaveFileIsSetAsideAndTheGameStillRuns) {
  fs::path dir = TempDir("garbage");
  fs::path prefs = dir / "save.sqlite3";
  std::ofstream(prefs) << "this is not a database";
  RunResult r = Spinforge("--headless --frames 2 --prefs " + prefs.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    asides += entry.path().filename().string().find("save.sqlite3.corrupt-") == 0;
  EXPECT_EQ(asides, 1) << r.output;
  fs::remove_all(dir);
}

// An empty error string is the sign of success, so it is checked before the options are used.
TEST(CommandLine, ParsesValues) {
  ParseResult r = ParseCommandLine({"--headless", "--frames", "12", "--seed", "99", "--prefs", "/tmp/x"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 12);
  EXPECT_EQ(r.options.seed, 99u);
  EXPECT_EQ(r.options.prefsPath, "/tmp/x");
}

// With a level count and no --frames, the frame limit must come back unset, so that the run can
// last as long as the levels take.
TEST(CommandLine, TheAutopilotAndALevelCountParseAndALevelCountAloneLiftsTheFrameLimit) {
  ParseResult r = ParseCommandLine({"--autopilot", "--levels", "3"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.options.autopilot);
  EXPECT_EQ(r.options.levels, 3);
  EXPECT_FALSE(r.options.frames);
  // A script may play levels too: a count of them is not the autopilot's alone.
  EXPECT_TRUE(ParseCommandLine({"--input", "walk.txt", "--levels", "1"}).error.empty());
}

}  // namespace

namespace {
// Runs the check twice: without a folder, where no errors are expected, and on a small broken
// folder with two separate mistakes. Both must be reported in one run, which shows that the check
// goes on after the first error.
TEST(Program, CheckContentListsEveryErrorAndFailsOnlyWhenThereIsOne) {
  RunResult clean = Spinforge("--check-content");
  EXPECT_EQ(clean.exitCode, 0) << clean.output;
  // The colon and blank are part of the search because "10 errors" also contains "0 errors".
  EXPECT_NE(clean.output.find(": 0 errors"), std::string::npos) << clean.output;

  fs::path dir = TempDir("check");
  // The folder is made first, since opening an output stream creates a file but not the folders
  // above it.
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes.json") << R"({ "scenes": ["scenes/Bad.scene.json"] })";
  std::ofstream(dir / "scenes" / "Bad.scene.json")
      << R"({ "kind": "scene", "name": "Bad", "nodes": [ { "name": "A", "layer": 40 },
                                                      { "name": "B", "components": [ { "type": "NoSuchType" } ] } ] })";
  RunResult bad = Spinforge("--check-content " + dir.string());
  EXPECT_EQ(bad.exitCode, 1) << bad.output;
  // The place is given as a path into the JSON with indices from 0: node A with its layer of 40 is
  // /nodes/0, and node B with the unknown component type is /nodes/1.
  EXPECT_NE(bad.output.find("scenes/Bad.scene.json: at /nodes/0/layer"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("scenes/Bad.scene.json: at /nodes/1/components/0/type"), std::string::npos)
      << bad.output;
  fs::remove_all(dir);
}
}  // namespace
