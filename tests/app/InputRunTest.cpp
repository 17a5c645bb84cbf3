// The program driven by an input script (--input) and recording its input (--record): runs without
// a window repeat frame for frame, a recording replays to the same state, and a bad script or
// recording file stops the program before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "ProgramRun.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/CaseName.h"

namespace {

namespace fs = std::filesystem;
using app_test::RunResult;
using app_test::Spinforge;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The run's summary line ("spinforge: 120 frames, ... state 0123456789abcdef"), or "" when none.
std::string Summary(const std::string& output) {
  std::smatch m;
  // The first group ties the match to the start of the output or of a line; the second is the line
  // without that leading newline.
  static const std::regex line(R"((^|\n)(spinforge: \d+ frames, [^\n]*))");
  return std::regex_search(output, m, line) ? m[2].str() : std::string();
}

// Expects the line that Summary returns, not the whole output: the pattern is anchored at the end,
// so the hash must come last, as exactly 16 lower-case hex digits. Anything else, the empty string
// included, gives "".
std::string StateOf(const std::string& summary) {
  std::smatch m;
  static const std::regex state(R"(, state ([0-9a-f]{16})$)");
  return std::regex_search(summary, m, state) ? m[1].str() : std::string();
}

// Steering, a tap, a finger, a pad and typing: something of every device.
const char* const kScript =
    "# a walk up and to the right, with a tap on the way\n"
    "1 key-down W\n"
    "20 key-down D\n"
    "40 key-up W\n"
    "45 down 900 200\n"
    "47 move 910 210\n"
    "48 up 910 210\n"
    "50 touch-down 1 1000 500\n"
    "55 touch-up 1 1000 500\n"
    "60 key-up D\n"
    "62 pad-axis 0 LeftY 0.9\n"
    "70 pad-axis 0 LeftY 0\n"
    "75 text \"go\"\n";

// Gives each test a folder of its own, named after the test, with kScript already in it as
// script.txt. Tests may extend that file before they start a run.
class InputRunTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = app_test::TempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(dir / "script.txt") << kScript;
  }
  void TearDown() override { fs::remove_all(dir); }

  // A headless run with its own fresh save file.
  RunResult Headless(const std::string& name, const std::string& args) {
    // The seed is the same for each run, so two runs differ only through `args` and their save.
    // `name` must be new for each run in a test, or the run would start from the save an earlier
    // one left.
    return Spinforge("--headless --seed 11 --prefs " + (dir / (name + ".sqlite3")).string() + " " + args);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(InputRunTest, HeadlessRunsWithTheSameScriptAndSeedRepeatFrameForFrame) {
  const RunResult a =
      Headless("a", "--frames 90 --input " + Path("script.txt") + " --record " + Path("a.txt"));
  const RunResult b =
      Headless("b", "--frames 90 --input " + Path("script.txt") + " --record " + Path("b.txt"));
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  // Checked before the comparison, because two outputs without a summary would both give "" and
  // compare equal.
  EXPECT_NE(StateOf(Summary(a.output)), "") << a.output;
  EXPECT_EQ(Summary(a.output), Summary(b.output));
  EXPECT_EQ(Read(Path("a.txt")), Read(Path("b.txt"))) << "each frame heard the same input";

  // The hash is of the state: a save that holds one more key ends in another one.
  engine::PreferenceStore::Open(dir / "c.sqlite3")->SetInt("SomeOtherKey", 1);
  const RunResult c = Headless("c", "--frames 90 --input " + Path("script.txt"));
  ASSERT_EQ(c.exitCode, 0) << c.output;
  EXPECT_NE(StateOf(Summary(c.output)), StateOf(Summary(a.output))) << c.output;
}

TEST_F(InputRunTest, ARecordingOfAScriptedRunReplaysToTheSameStateAndStopsWhereItStopped) {
  // The script's "quit" ends the run, with no --frames: the recording ends with it too.
  std::ofstream(dir / "script.txt", std::ios::app) << "120 quit\n";
  // No --frames is given, so the quit alone ends the run. It takes effect before its frame is
  // simulated, which makes 119 frames out of a quit at 120.
  const RunResult played =
      Headless("played", "--input " + Path("script.txt") + " --record " + Path("rec.txt"));
  ASSERT_EQ(played.exitCode, 0) << played.output;
  // rfind from position 0 can match only at the very start, so a result of 0 means that the line
  // begins with this text.
  EXPECT_EQ(Summary(played.output).rfind("spinforge: 119 frames, ", 0), 0u) << played.output;

  // What took effect, frame by frame: the script's events, its pad announced as SDL would, and
  // the quit; nothing of the joystick's virtual pointer.
  std::string expected =
      "# spinforge input recording; play it with --input. Picture 1280x720 pixels, positions from its "
      "top-left corner.\n";
  // Starts from the script itself: its comment line goes, since the recorder writes a header of
  // its own, and the pad gets an announcement in the frame of its first event, before that event.
  std::string script = kScript;
  script = script.substr(script.find('\n') + 1);  // without the comment
  script.insert(script.find("62 pad-axis"), "62 pad-added 0\n");
  expected += script + "120 quit\n";
  const std::string recording = Read(Path("rec.txt"));
  EXPECT_EQ(recording, expected);

  const RunResult replayed =
      Headless("replayed", "--input " + Path("rec.txt") + " --record " + Path("rerec.txt"));
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  // Whole summaries are compared, so the frame count has to agree as well as the hash.
  EXPECT_EQ(Summary(replayed.output), Summary(played.output));
  // The recording already holds pad-added, and replaying it must not announce the pad a second
  // time.
  EXPECT_EQ(Read(Path("rerec.txt")), recording);

  // The keys walked the player: a run of as many frames without them ends elsewhere.
  const RunResult still = Headless("still", "--frames 119");
  ASSERT_EQ(still.exitCode, 0) << still.output;
  EXPECT_NE(StateOf(Summary(still.output)), StateOf(Summary(played.output))) << still.output;
}

TEST_F(InputRunTest, ARecordingThatCannotBeWrittenIsSaidOnceAndTheRunGoesOnButDoesNotEndWell) {
  // /dev/full is a Linux device that opens normally and fails each write with "no space left", so
  // the failure comes after the recording was accepted.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const RunResult r = Headless("full", "--frames 30 --input " + Path("script.txt") + " --record /dev/full");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(Summary(r.output).rfind("spinforge: 30 frames, ", 0), std::string::npos) << r.output;
  const std::string said =
      "spinforge: --record: writing '/dev/full' failed (No space left on device); the run goes on, recording "
      "nothing more\n";
  EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(said), r.output.rfind(said)) << "said once: " << r.output;
}

// A command line that must be refused before the game starts. `message` is the complete output
// except for its final newline.
struct BadStart {
  const char* what;
  const char* script;   // written to bad.txt; null: no such file
  const char* options;  // after --input bad.txt, with $DIR for the test's folder
  const char* message;  // the one line, with $DIR
};
void PrintTo(const BadStart& c, std::ostream* os) {
  *os << c.what;
}

// Line numbers count blank lines and comments: the first case's unknown event follows a command,
// an empty line and a comment, so it is reported at 4. The last case spells the script's path with
// an extra "./", so a plain comparison of the two strings would miss that they are one file.
const BadStart kBadStarts[] = {
    {"an unknown event", "1 key-down W\n\n# jump\n30 jump\n", "",
     "spinforge: --input: $DIR/bad.txt:4: unknown event 'jump'; the events are down, move, up, cancel, "
     "touch-down, "
     "touch-move, touch-up, touch-cancel, wheel, key-down, key-up, text, pad-added, pad-removed, pad-axis, "
     "pad-down, pad-up, release-all, quit"},
    {"a bad number", "12 down 640 36o\n", "",
     "spinforge: --input: $DIR/bad.txt:1: '36o' is not a finite number (Y of 'down'); 'down' takes X Y "
     "(pixels "
     "from the top-left corner), e.g. 'down 640 360'"},
    {"a NaN", "5 pad-axis 0 LeftX nan\n", "",
     "spinforge: --input: $DIR/bad.txt:1: 'nan' is not a finite number (the value of 'pad-axis'); 'pad-axis' "
     "takes PAD AXIS VALUE (sticks -1 to 1, y > 0 up; triggers 0 to 1), e.g. 'pad-axis 0 LeftX 0.8'"},
    {"a frame going backwards", "40 key-down W\n30 key-up W\n", "",
     "spinforge: --input: $DIR/bad.txt:2: frame 30 comes after frame 40; list the events in frame order"},
    {"an unknown key", "1 key-down Esc\n", "",
     "spinforge: --input: $DIR/bad.txt:1: unknown key 'Esc'; the keys are A, B, C, D, E, F, G, H, I, J, K, "
     "L, M, "
     "N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, "
     "Digit8, Digit9, Up, Down, Left, Right, Escape, Enter, Space, Tab, Backspace, Delete, Home, End, "
     "BackQuote, "
     "F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift, RightShift, LeftControl, RightControl, "
     "LeftAlt, RightAlt"},
    {"a script that is not there", nullptr, "",
     "spinforge: --input: cannot read '$DIR/bad.txt': No such file or directory"},
    {"a recording into a missing folder", "1 key-down W\n", "--record $DIR/no/such/rec.txt",
     "spinforge: --record: cannot write '$DIR/no/such/rec.txt': No such file or directory"},
    {"a recording over the script", "1 key-down W\n", "--record $DIR/./bad.txt",
     "spinforge: --record: '$DIR/./bad.txt' is the --input script; record into another file"},
};

class InputRunBadStart : public testing::TestWithParam<BadStart> {};

// Searches from the beginning after each replacement and stops when no $DIR is left, so `dir` must
// not contain that text itself. The 4 is the length of "$DIR".
std::string WithDir(std::string text, const fs::path& dir) {
  for (std::size_t at; (at = text.find("$DIR")) != std::string::npos;) text.replace(at, 4, dir.string());
  return text;
}

TEST_P(InputRunBadStart, SaysOneLineExitsWith2AndNothingRuns) {
  const BadStart& c = GetParam();
  const fs::path dir = app_test::TempDir("bad-start-" + testing_support::CaseName(c.what));
  if (c.script) std::ofstream(dir / "bad.txt") << c.script;
  // Kept for the comparison at the end: opening the script for writing would already have emptied
  // it, even if the program then refused to run.
  const std::string before = c.script ? Read(dir / "bad.txt") : "";
  const RunResult r = Spinforge("--headless --frames 5 --prefs " + (dir / "save.sqlite3").string() +
                                " --input " + (dir / "bad.txt").string() + " " + WithDir(c.options, dir));
  EXPECT_EQ(r.exitCode, 2) << r.output;
  // Equality, not a search: any further line of output fails the case.
  EXPECT_EQ(r.output, WithDir(c.message, dir) + "\n");
  EXPECT_FALSE(fs::exists(dir / "save.sqlite3")) << "no save file: nothing ran";
  if (c.script) {
    EXPECT_EQ(Read(dir / "bad.txt"), before) << "the script is left as it was";
  }
  fs::remove_all(dir);
}

// The `what` texts double as test names, so they must stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, InputRunBadStart, testing::ValuesIn(kBadStarts),
                         testing_support::NamedBy<&BadStart::what>());

TEST(InputRun, EverySummaryLineEndsWithTheStateHash) {
  const fs::path dir = app_test::TempDir("summary-state");
  const RunResult headless = Spinforge("--headless --frames 2 --prefs " + (dir / "h.sqlite3").string());
  // Without --headless and without a display the program still renders, off screen, so both ways
  // of running are held to the same summary format.
  const RunResult offscreen =
      Spinforge("--frames 2 --width 64 --height 36 --prefs " + (dir / "o.sqlite3").string(),
                "env -u DISPLAY -u WAYLAND_DISPLAY");
  for (const RunResult* r : {&headless, &offscreen}) {
    EXPECT_EQ(r->exitCode, 0) << r->output;
    EXPECT_NE(StateOf(Summary(r->output)), "") << r->output;
  }
  fs::remove_all(dir);
}

}  // namespace
