// The recorder hears what took effect in each frame and writes it as a script: played back, the
// recording gives Input the same events in the same frames, without the desktop joystick's
// virtual pointer (derived again from the keys on replay).
#include "InputRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DesktopControls.h"
#include "InputTimeline.h"
#include "ProgramRun.h"
#include "engine/platform/Input.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::Input;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays a script (when given) through a deterministic engine with the desktop controls running,
// recording into `record`, and returns what each frame saw: the keys held and every pointer.
std::vector<std::string> PlayAndRecord(const std::string& script, const fs::path& record, long long frames) {
  Input::Instance().Reset();
  testing_support::TestEngine test;
  engine::Subscription installed = engine::InstallInput(test.engine);
  DesktopControls controls;
  std::string error;
  std::optional<InputTimeline> timeline = InputTimeline::Parse(script, "script", error);
  EXPECT_TRUE(timeline) << error;
  std::unique_ptr<InputRecorder> recorder = InputRecorder::Open(record, error);
  EXPECT_TRUE(recorder) << error;
  std::vector<std::string> seen;
  long long frame = 1;
  for (; frame <= frames && timeline && !timeline->QuitsAt(frame); ++frame) {
    controls.Fit(640, 360);
    timeline->Play(frame, 360);
    recorder->BeginFrame(frame, 640, 360);
    test.Step();
    recorder->EndFrame();
    std::string s = std::to_string(frame) + ":";
    for (engine::Key k : {engine::Key::W, engine::Key::D, engine::Key::Space})
      if (Input::Instance().GetKey(k)) s += " key " + std::to_string(static_cast<int>(k));
    for (const engine::PointerState& p : Input::Instance().pointers())
      s += " pointer " + std::to_string(p.id) + (p.held ? " held at " : " up at ") + p.position.ToString();
    seen.push_back(s);
  }
  if (timeline && timeline->QuitsAt(frame)) recorder->WriteQuit(frame);
  EXPECT_TRUE(recorder->Close());
  // Reset keeps pads connected: the next run must start without the script's.
  for (int pad : std::vector<int>(Input::Instance().gamepads().begin(), Input::Instance().gamepads().end())) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::GamepadRemoved;
    e.gamepad = pad;
    Input::Instance().Inject(e);
  }
  Input::Instance().BeginFrame();
  Input::Instance().Reset();
  return seen;
}

TEST(InputRecorder, ARecordingPlayedBackGivesEveryFrameTheSameInputAndRecordsItselfAgain) {
  testing_support::LogCapture quiet(engine::LogLevel::Warning, true);  // the refused release
  const fs::path dir = app_test::TempDir("recorder");
  const std::string script =
      "2 key-down W\n"  // the desktop joystick presses its virtual pointer: not recorded
      "2 touch-down 4 600 20\n"
      "5 touch-move 4 590.25 30\n"
      "6 key-up W\n"
      "6 touch-up 4 590.25 30\n"
      "7 down 10 10\n"
      "7 up 10 10\n"
      "8 up 10 10\n"  // a release without a press: refused by Input, played again all the same
      "9 pad-axis 1 LeftX 0.5\n"
      "9 key-down Space\n"
      "11 quit\n";
  const std::vector<std::string> first = PlayAndRecord(script, dir / "first.txt", 100);
  ASSERT_EQ(first.size(), 10u) << "frames 1 to 10; the quit ends the run before frame 11";
  EXPECT_NE(first[2].find("pointer 1000 held"), std::string::npos) << "the joystick drives: " << first[2];

  const std::string recording = Read(dir / "first.txt");
  EXPECT_EQ(recording,
            "# spinforge input recording; play it with --input. Picture 640x360 pixels, positions from its "
            "top-left corner.\n"
            "2 key-down W\n"
            "2 touch-down 4 600 20\n"
            "5 touch-move 4 590.25 30\n"
            "6 key-up W\n"
            "6 touch-up 4 590.25 30\n"
            "7 down 10 10\n"
            "7 up 10 10\n"
            "8 up 10 10\n"
            "9 pad-added 1\n"
            "9 pad-axis 1 LeftX 0.5\n"
            "9 key-down Space\n"
            "11 quit\n");

  const std::vector<std::string> replay = PlayAndRecord(recording, dir / "second.txt", 100);
  EXPECT_EQ(replay, first);
  EXPECT_EQ(Read(dir / "second.txt"), recording) << "a recording's recording is itself";
  fs::remove_all(dir);
}

TEST(InputRecorder, AFileThatCannotBeMadeIsRefusedWithTheSystemsReason) {
  const fs::path dir = app_test::TempDir("recorder-refused");
  std::string error;
  EXPECT_EQ(InputRecorder::Open(dir / "no" / "such" / "folder.txt", error), nullptr);
  EXPECT_EQ(error, "cannot write '" + (dir / "no" / "such" / "folder.txt").string() +
                       "': No such file or directory");
  EXPECT_EQ(InputRecorder::Open(dir, error), nullptr);
  EXPECT_EQ(error, "cannot write '" + dir.string() + "': Is a directory");
  fs::remove_all(dir);
}

}  // namespace
