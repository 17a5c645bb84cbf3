/*
 * Reads a whole input script into an ordered list of events and feeds them to Input frame by
 * frame. Load reads the file and passes its text to Parse, which has InputScript::ParseLine read
 * each line, refuses frames that go backwards and fills in missing pad connections. Play then
 * walks the list from m_next, moving it past each event it injects. A quit line does not enter the
 * list; it only sets m_quitFrame.
 */
#include "InputTimeline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Events that need their pad connected (a removal of a pad that is not there does nothing).
bool NeedsPad(engine::InputEvent::Type type) {
  using T = engine::InputEvent::Type;
  return type == T::GamepadAxisMoved || type == T::GamepadButtonDown || type == T::GamepadButtonUp;
}

}  // namespace

std::optional<InputTimeline> InputTimeline::Parse(std::string_view text, const std::string& name,
                                                  std::string& error) {
  using T = engine::InputEvent::Type;
  constexpr std::size_t kMaxPerFrame = 2 * engine::kMaxQueuedEvents;
  InputTimeline timeline;
  // The pads connected at this point of the script, followed line by line, so after a pad-removed
  // the next use of that pad connects it again.
  std::set<int> connected;
  long long lastFrame = 1;
  std::size_t inFrame = 0;
  std::size_t lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // Without a newline, substr took the rest, and dropping the whole text ends the loop. A final
    // newline adds no empty line.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.find('\0') != std::string_view::npos)
      return fail("the line holds a NUL byte; an input script is a text file");

    std::string what;
    std::optional<ScriptedEvent> parsed = InputScript::ParseLine(line, what);
    if (!parsed) {
      if (!what.empty()) return fail(what);
      continue;  // blank or comment
    }
    if (parsed->frame < lastFrame)
      return fail("frame " + std::to_string(parsed->frame) + " comes after frame " +
                  std::to_string(lastFrame) + "; list the events in frame order");
    if (parsed->frame != lastFrame) inFrame = 0;
    lastFrame = parsed->frame;
    if (parsed->quit) {
      // The first quit line wins; later ones are still checked for frame order.
      if (!timeline.m_quitFrame) timeline.m_quitFrame = parsed->frame;
      continue;
    }
    const engine::InputEvent& e = parsed->event;
    // A script that opens with '5 pad-down 0 South' gets a GamepadAdded for pad 0 in frame 5 just
    // before it. The added event counts towards the frame's limit too.
    if (NeedsPad(e.type) && !connected.count(e.gamepad)) {
      ScriptedEvent added;
      added.frame = parsed->frame;
      added.event.type = T::GamepadAdded;
      added.event.gamepad = e.gamepad;
      timeline.m_events.push_back(added);
      connected.insert(e.gamepad);
      ++inFrame;
    }
    // Must come before the push_back below, since e refers into *parsed, which is moved from
    // there.
    if (e.type == T::GamepadAdded) connected.insert(e.gamepad);
    if (e.type == T::GamepadRemoved) connected.erase(e.gamepad);
    timeline.m_events.push_back(std::move(*parsed));
    if (++inFrame > kMaxPerFrame)
      return fail("more than " + std::to_string(kMaxPerFrame) + " events in frame " +
                  std::to_string(lastFrame) +
                  "; Input takes at most that many in one frame, so spread them over more frames");
  }
  return timeline;
}

std::optional<InputTimeline> InputTimeline::Load(const std::filesystem::path& path, std::string& error) {
  auto cannotRead = [&] {
    error = "cannot read '" + path.string() + "': " + std::strerror(errno);
    return std::nullopt;
  };
  // stdio rather than a stream: a folder opens, and only the read says why it cannot be read.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return cannotRead();
  std::string text;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // fclose may change errno, so the read's reason is saved across it.
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    errno = readErrno;
    return cannotRead();
  }
  return Parse(text, path.string(), error);
}

void InputTimeline::Play(long long frame, int pictureHeight) {
  engine::Input& input = engine::Input::Instance();
  // The <= also plays events of frames that were passed over. With events in frames 1, 3, 3 and 5,
  // Play(3) from the start of the list sends three and stops at the 5.
  for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
    engine::InputEvent e = m_events[m_next].event;
    if (e.type == engine::InputEvent::Type::PointerDown || e.type == engine::InputEvent::Type::PointerMove ||
        e.type == engine::InputEvent::Type::PointerUp || e.type == engine::InputEvent::Type::PointerCancel)
      e.position.y = InputScript::FlipToInput(m_events[m_next].yFromTop, pictureHeight);
    input.Inject(std::move(e));
  }
}
