#pragma once
// InputRecorder: writes every device event of a run (--record) as an input script that --input
// plays back: the mouse, touches, keys, text, the wheel and pads as SDL or a script gave them to
// engine::Input, each with the frame in which it took effect (heard through Input's event tap).
// The desktop joystick's virtual pointer is not written: a replay derives it from the keys again.
// When the player leaves (the window closes, Esc, a signal) a "quit" line ends the recording, so a
// replay stops where the run stopped.
//
//   std::string error;
//   auto recorder = InputRecorder::Open("run.txt", error);   // before the run starts
//   recorder->BeginFrame(frame, width, height);   // before each frame: picture size in pixels
//   engine.Step();
//   recorder->EndFrame();                         // the frame's lines reach the file
//   ...
//   bool complete = recorder->Close();
//
// The file is written as the run goes, and the first frame writes a header naming the picture's
// size. A write that fails is said once on standard error; the run goes on and nothing more is
// written.
//
// Lifetime: from before the first frame to after the last (the tap ends with Close or the
// destructor, which flush and close the file). Threading: main thread only.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Subscription.h"
#include "engine/platform/Input.h"

class InputRecorder {
 public:
  // Creates or empties the file; null with the system's reason (a missing folder, no permission)
  // when it cannot be written.
  static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& path, std::string& error);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Events heard from now on took effect in this frame, in a picture pictureHeight pixels high.
  void BeginFrame(long long frame, int pictureWidth, int pictureHeight);
  void EndFrame();
  // The player left before this frame ran.
  void WriteQuit(long long frame);
  // Stops listening, writes what is left and closes the file; false when any write failed.
  bool Close();

  bool failed() const { return m_failed; }

 private:
  InputRecorder() = default;
  void Write(const std::string& line);
  void Flush();
  void Fail();  // says why, once

  std::filesystem::path m_path;
  std::FILE* m_file = nullptr;
  engine::Subscription m_tap;
  long long m_frame = 0;
  int m_pictureHeight = 0;
  bool m_pending = false;  // lines written since the last flush
  bool m_headerWritten = false;
  bool m_failed = false;
};
