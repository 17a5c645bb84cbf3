// A whole input script: checked completely before it plays (the first bad line named by file and
// number), then played into Input frame by frame, pads connected for a hand-written script.
#include "InputTimeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProgramRun.h"
#include "engine/platform/Input.h"
#include "support/CaseName.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using engine::Input;
using engine::InputEvent;
using Type = InputEvent::Type;

// Tests InputTimeline in two stages. Parse or Load turns a whole script into a list of events in
// frame order, or refuses it with one message that names the file and line; it also adds the
// connection events a hand-written script leaves out. Play then hands a frame's events to the
// shared Input, and the engine step that follows makes them visible, so Play has to come before
// Step. Input is one instance for the whole process, so the playing test resets it at both ends.
struct BadScript {
  const char* what;
  // A std::string, because one case has a NUL byte in the middle and a C string would end there.
  std::string text;
  const char* error;  // the whole message
};
void PrintTo(const BadScript& c, std::ostream* os) {
  *os << c.what;
}

std::string ManyEventsInOneFrame() {
  std::string text;
  for (std::size_t i = 0; i < 2 * engine::kMaxQueuedEvents + 1; ++i) text += "7 key-down A\n";
  return text;
}

const BadScript kBadScripts[] = {
    {"a bad line after comments and blanks", "# walk\n\n1 key-down W\n\n2 key-dwn W\n",
     "walk.txt:5: unknown event 'key-dwn'; the events are down, move, up, cancel, touch-down, touch-move, "
     "touch-up, touch-cancel, wheel, key-down, key-up, text, pad-added, pad-removed, pad-axis, pad-down, "
     "pad-up, release-all, quit"},
    {"a frame going backwards", "10 key-down W\n10 key-up W\n9 key-down S\n",
     "walk.txt:3: frame 9 comes after frame 10; list the events in frame order"},
    {"a frame going backwards after a quit", "10 quit\n4 key-down S\n",
     "walk.txt:2: frame 4 comes after frame 10; list the events in frame order"},
    {"a NUL byte", "1 key-down W\n2 key-up W\0\n"s,
     "walk.txt:2: the line holds a NUL byte; an input script is a text file"},
    {"Windows line ends do not shift the line numbers", "1 key-down W\r\n2 key-up W\r\n3 up 1 nan\r\n",
     "walk.txt:3: 'nan' is not a finite number (Y of 'up'); 'up' takes X Y (pixels from the top-left "
     "corner), "
     "e.g. 'down 640 360'"},
    {"more events in one frame than Input takes", ManyEventsInOneFrame(),
     "walk.txt:8193: more than 8192 events in frame 7; Input takes at most that many in one frame, so spread "
     "them over more frames"},
};

class InputTimelineBadScript : public testing::TestWithParam<BadScript> {};

// The whole message is compared, so changing its wording, or adding an event to the list it
// recites, means changing the table above. The name "walk.txt" is just passed in for the message;
// the text comes from memory.
TEST_P(InputTimelineBadScript, NamesTheFileTheLineAndWhatIsWrong) {
  std::string error;
  EXPECT_FALSE(InputTimeline::Parse(GetParam().text, "walk.txt", error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputTimelineBadScript, testing::ValuesIn(kBadScripts),
                         testing_support::NamedBy<&BadScript::what>());

// Covers two different failures: a missing file cannot be opened, while on POSIX systems a
// directory can be opened for reading and fails only when read. Both must end in the system's own
// words.
TEST(InputTimeline, AFileThatCannotBeReadGivesTheSystemsReason) {
  const fs::path dir = app_test::TempDir("timeline-unreadable");
  std::string error;
  EXPECT_FALSE(InputTimeline::Load(dir / "missing.txt", error));
  EXPECT_EQ(error, "cannot read '" + (dir / "missing.txt").string() + "': No such file or directory");
  EXPECT_FALSE(InputTimeline::Load(dir, error));
  EXPECT_EQ(error, "cannot read '" + dir.string() + "': Is a directory");

  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load reads the file.
  std::ofstream(dir / "ok.txt") << "3 key-down W\n";
  std::optional<InputTimeline> ok = InputTimeline::Load(dir / "ok.txt", error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->events().size(), 1u);
  fs::remove_all(dir);
}

// Connections follow the state of each pad through the script. Pad 0 is added in frame 5, removed
// in frame 7 and so added again in frame 8; pad 2 is connected by the script itself and must not
// be added twice. An added connection takes the frame of the event that needs it and stands before
// it.
TEST(InputTimeline, APadIsConnectedBeforeItsFirstEventUnlessTheScriptConnectedIt) {
  std::string error;
  std::optional<InputTimeline> t = InputTimeline::Parse(
      "5 pad-axis 0 LeftX 0.8\n"
      "6 pad-down 0 South\n"
      "7 pad-removed 0\n"
      "8 pad-up 0 South\n"  // a pad used again after its removal is connected again
      "9 pad-added 2\n"
      "9 pad-down 2 East\n"
      "10 pad-removed 4\n",  // removing a pad that is not there connects nothing
      "pads.txt", error);
  ASSERT_TRUE(t) << error;
  std::vector<std::pair<long long, Type>> got;
  for (const ScriptedEvent& e : t->events()) got.emplace_back(e.frame, e.event.type);
  const std::vector<std::pair<long long, Type>> expected = {
      {5, Type::GamepadAdded},   {5, Type::GamepadAxisMoved},  {6, Type::GamepadButtonDown},
      {7, Type::GamepadRemoved}, {8, Type::GamepadAdded},      {8, Type::GamepadButtonUp},
      {9, Type::GamepadAdded},   {9, Type::GamepadButtonDown}, {10, Type::GamepadRemoved}};
  EXPECT_EQ(got, expected);
  // The list above compares only frames and types, so the pad number of an inserted event is
  // checked here.
  EXPECT_EQ(t->events()[0].event.gamepad, 0);
}

// Each pass of the loop plays one frame, steps the engine and records what a game would see,
// giving one string per frame from 1 to 5.
TEST(InputTimeline, EachFramesEventsApplyInThatFrameFlippedForThePicture) {
  Input::Instance().Reset();
  testing_support::TestEngine test;
  engine::Subscription installed = engine::InstallInput(test.engine);
  std::string error;
  std::optional<InputTimeline> t = InputTimeline::Parse(
      "1 key-down W\n"
      "3 down 100 50\n"  // 50 pixels below the top of a 200-pixel picture: 150 from the bottom
      "3 move 120 60\n"
      "4 up 120 60\n"
      "4 key-up W\n"
      "6 quit\n"
      "6 key-down S\n",
      "t.txt", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->quitFrame(), 6);
  Input& input = Input::Instance();
  std::vector<std::string> seen;
  long long frame = 1;
  // QuitsAt is asked before the frame is played, so nothing of frame 6 reaches Input inside the
  // loop and its key-down S is still waiting afterwards.
  for (; !t->QuitsAt(frame); ++frame) {
    t->Play(frame, 200);
    test.Step();
    std::string s = input.GetKey(engine::Key::W) ? "W" : "-";
    if (input.primaryPressedThisFrame()) s += " pressed";
    if (input.primaryReleasedThisFrame()) s += " released";
    // Frame 3 holds both the press and a move, so the position seen is the later one: 200 - 60 =
    // 140, giving (120, 140).
    if (input.primaryPressedThisFrame() || input.primaryReleasedThisFrame())
      s += " at " + input.primaryPosition().ToString();
    seen.push_back(s);
  }
  EXPECT_EQ(frame, 6) << "the run ends before the quit frame runs";
  const engine::Vec2 moved{120, 140};
  EXPECT_EQ(seen, (std::vector<std::string>{"W", "W", "W pressed at " + moved.ToString(),
                                            "- released at " + moved.ToString(), "-"}));
  // The press position keeps the place of the press itself, 200 - 50 = 150, despite the move in
  // the same frame.
  EXPECT_EQ(input.mouse()->pressPosition, engine::Vec2(100, 150));

  // Frames skipped by the caller are caught up in order; nothing is played twice.
  t->Play(100, 200);
  test.Step();
  EXPECT_TRUE(input.GetKeyDown(engine::Key::S));
  t->Play(101, 200);
  test.Step();
  EXPECT_FALSE(input.GetKeyDown(engine::Key::S));
  Input::Instance().Reset();
}

}  // namespace
