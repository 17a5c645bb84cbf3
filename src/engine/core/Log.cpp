/*
 * Log::Write sends a line that reaches the minimum level to standard error, then the capture
 * buffer, then the sinks, stamped by the installed clock. WriteOnce and LogRateLimit first decide
 * whether a line is due and then hand it to Write, so the level filter comes after their
 * bookkeeping. Everything but the rate limits shares one process-wide state, created on first use.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <unordered_set>

#include "engine/core/Signal.h"

namespace engine {
namespace {

struct LogState {
  LogLevel minimum = LogLevel::Info;
  bool standardError = true;
  Signal<const LogEntry&> sinks;
  std::unordered_set<std::string> writtenOnce;
  std::deque<LogEntry> captured;
  std::function<double()> realTime;
  std::function<std::uint64_t()> frame;
  bool writing = false;
};

// Never destroyed, so objects that log while statics are torn down still can.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (level < s.minimum) return;
  // Both stamps are 0 while no clock is installed.
  LogEntry entry{level, std::string(message), s.realTime ? s.realTime() : 0.0, s.frame ? s.frame() : 0};
  if (s.standardError) std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
  s.captured.push_back(entry);
  while (s.captured.size() > CaptureCapacity()) s.captured.pop_front();
  // A sink that logs would recurse forever; its own lines reach the other outputs only.
  if (s.writing) return;
  s.writing = true;
  // Without the reset on a throw, the flag would stay set and no sink would get a line again.
  try {
    s.sinks.Emit(entry);
  } catch (...) {
    s.writing = false;
    throw;
  }
  s.writing = false;
}

void Log::SetMinimumLevel(LogLevel level) {
  State().minimum = level;
}
void Log::SetStandardError(bool enabled) {
  State().standardError = enabled;
}

Subscription Log::AddSink(Sink sink) {
  return State().sinks.Connect(std::move(sink));
}

bool Log::WriteOnce(LogLevel level, std::string_view message) {
  LogState& s = State();
  // Tested before the lookup, so once the set is full even remembered texts are written each time.
  if (s.writtenOnce.size() >= OnceCapacity()) {
    Write(level, message);
    return true;
  }
  // The text is remembered even if Write then drops it for its level.
  if (!s.writtenOnce.emplace(message).second) return false;
  Write(level, message);
  return true;
}

void Log::ForgetOnce() {
  State().writtenOnce.clear();
}

bool LogRateLimit::Write(LogLevel level, std::string_view message) {
  // Wall-clock time: a limit in game time would never open while the game is paused.
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // With an interval of 1 s, lines at 10.0, 10.3, 10.6 and 11.2 give two written lines, the second
  // ending in "(2 similar lines left out)".
  if (now - m_lastWritten < m_interval) {
    ++m_suppressed;
    return false;
  }
  m_lastWritten = now;
  if (m_suppressed > 0) {
    Log::Write(level, fmt::format("{} ({} similar {} left out)", message, m_suppressed,
                                  m_suppressed == 1 ? "line" : "lines"));
    m_suppressed = 0;
  } else {
    Log::Write(level, message);
  }
  return true;
}

std::vector<LogEntry> Log::Captured() {
  const auto& c = State().captured;
  return {c.begin(), c.end()};
}

void Log::ClearCaptured() {
  State().captured.clear();
}

// Whatever the functions capture must live until the next SetClock, since Write calls them for
// each line it keeps.
void Log::SetClock(std::function<double()> realTime, std::function<std::uint64_t()> frame) {
  State().realTime = std::move(realTime);
  State().frame = std::move(frame);
}

}  // namespace engine
