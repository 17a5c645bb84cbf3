#pragma once
// InputTimeline: a whole input script (--input), checked line by line before anything runs, then
// played into engine::Input frame by frame. See InputScript.h for one line and
// docs/INPUT-SCRIPTS.md for the format.
//
//   std::string error;
//   std::optional<InputTimeline> timeline = InputTimeline::Load("walk.txt", error);
//   if (!timeline) { /* "walk.txt:3: unknown key 'Foo'; ..." or "cannot read ...: <reason>" */ }
//   for (long long frame = 1; !timeline->QuitsAt(frame); ++frame) {
//     timeline->Play(frame, pictureHeight);   // before the frame: it applies them in its input phase
//     engine.Step();
//   }
//
// Checks: every line is an event (InputScript::ParseLine), frames never go backwards (events of
// one frame keep the file's order), and no frame holds more events than Input takes in one frame
// (2 × kMaxQueuedEvents). Bad input that is still input (an up without a down, a second down) is
// played: Input refuses it safely and says so.
//
// A pad event for a pad that is not connected by an earlier line connects it first (a
// GamepadAdded before it in the same frame), so a hand-written script need not announce its pad;
// recordings announce theirs, as SDL does.
//
// Lifetime: plain value. Threading: main thread (Play injects into Input).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "InputScript.h"

class InputTimeline {
 public:
  // error: "<name>:<line>: <what is wrong>" naming the first bad line.
  static std::optional<InputTimeline> Parse(std::string_view text, const std::string& name,
                                            std::string& error);
  // Parse of the file; error: "cannot read '<path>': <the system's reason>" when it cannot be read.
  static std::optional<InputTimeline> Load(const std::filesystem::path& path, std::string& error);

  // Injects the events of every frame up to this one not played yet, in order, with y flipped for
  // a picture pictureHeight pixels high.
  void Play(long long frame, int pictureHeight);
  // True from the frame of the first "quit" line on: the run ends before that frame runs.
  bool QuitsAt(long long frame) const { return m_quitFrame && frame >= *m_quitFrame; }
  std::optional<long long> quitFrame() const { return m_quitFrame; }
  const std::vector<ScriptedEvent>& events() const { return m_events; }

 private:
  std::vector<ScriptedEvent> m_events;  // in playing order, frames ascending
  std::optional<long long> m_quitFrame;
  std::size_t m_next = 0;
};
