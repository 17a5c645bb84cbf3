/*
 * Listens to Input through an event tap and writes each event that has a script form as a line,
 * stamped with the frame and flipped with the picture height that BeginFrame last stored. Lines
 * collect in stdio's buffer until EndFrame, WriteQuit or Close flushes them. The first failure
 * sets m_failed, after which Write and Flush do nothing.
 */
#include "InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "InputScript.h"

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& path, std::string& error) {
  std::unique_ptr<InputRecorder> recorder(new InputRecorder);
  recorder->m_path = path;
  recorder->m_file = std::fopen(path.c_str(), "w");
  if (!recorder->m_file) {
    error = "cannot write '" + path.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  // The tap holds a raw pointer, which stays valid when the unique_ptr moves because the recorder
  // itself stays put on the heap.
  recorder->m_tap = engine::Input::Instance().AddEventTap([r = recorder.get()](const engine::InputEvent& e) {
    const std::string line = InputScript::FormatLine(r->m_frame, e, r->m_pictureHeight);
    if (!line.empty()) r->Write(line);
  });
  return recorder;
}

InputRecorder::~InputRecorder() {
  Close();
}

bool InputRecorder::Close() {
  // The tap goes first so that no event can reach a closed file. A second Close finds m_file null
  // and repeats the result.
  m_tap.Reset();
  if (!m_file) return !m_failed;
  Flush();
  if (std::fclose(m_file) != 0 && !m_failed) Fail();
  m_file = nullptr;
  return !m_failed;
}

void InputRecorder::BeginFrame(long long frame, int pictureWidth, int pictureHeight) {
  m_frame = frame;
  m_pictureHeight = pictureHeight;
  if (!m_headerWritten) {
    m_headerWritten = true;
    Write("# spinforge input recording; play it with --input. Picture " + std::to_string(pictureWidth) + "x" +
          std::to_string(pictureHeight) + " pixels, positions from its top-left corner.");
  }
}

void InputRecorder::EndFrame() {
  Flush();
}

void InputRecorder::WriteQuit(long long frame) {
  Write(InputScript::QuitLine(frame));
  // Flushed here because a frame that does not run need not reach EndFrame.
  Flush();
}

void InputRecorder::Write(const std::string& line) {
  if (m_failed || !m_file) return;
  if (std::fputs(line.c_str(), m_file) < 0 || std::fputc('\n', m_file) == EOF) return Fail();
  m_pending = true;
}

void InputRecorder::Flush() {
  if (m_failed || !m_pending || !m_file) return;
  m_pending = false;
  if (std::fflush(m_file) != 0) Fail();
}

void InputRecorder::Fail() {
  m_failed = true;
  std::fprintf(stderr,
               "spinforge: --record: writing '%s' failed (%s); the run goes on, recording nothing more\n",
               m_path.c_str(), std::strerror(errno));
}
