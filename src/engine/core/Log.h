#pragma once
// The program's log: levels, any number of sinks, and a capture buffer of the most recent lines
// that the developer console's log window reads.
//
//   engine::Log::Warning("{}: 'value' must be an integer", file);
//   engine::Log::WarningOnce("{}: no camera draws this canvas", node.name());  // once per text
//
// Lines are built with fmt (https://fmt.dev syntax, checked when compiled); a text without
// arguments is written as it stands, braces included. Pass our value types as v.ToString().
//
// Threading: main thread only (the slicing worker must not log).

#include <fmt/core.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  double realTime = 0;      // seconds since start, as the engine's clock tells it
  std::uint64_t frame = 0;  // engine frame count when written
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  template <class... A>
  static void Debug(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Debug, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... A>
  static void Info(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
  }

  // Writes the line only the first time this exact text is written through WriteOnce. Name the bad
  // object in the text, so that each bad object is reported once (not only the first of its kind).
  // Returns whether it was written. At most OnceCapacity() texts are remembered; past that, lines
  // are written again rather than memory growing without end.
  static bool WriteOnce(LogLevel level, std::string_view message);
  static std::size_t OnceCapacity() { return 4096; }
  template <class... A>
  static bool WarningOnce(fmt::format_string<A...> format, A&&... args) {
    return WriteOnce(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... A>
  static bool ErrorOnce(fmt::format_string<A...> format, A&&... args) {
    return WriteOnce(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  // Forgets which texts were written once (tests, and a fresh start of a run).
  static void ForgetOnce();

  // Lines below this level go nowhere (default Info).
  static void SetMinimumLevel(LogLevel level);
  // Whether lines are also written to standard error (default true).
  static void SetStandardError(bool enabled);

  // The sink is called for every line at or above the minimum level until the subscription ends
  // (a sink removed while a line is being written is not called again). A sink's own lines reach
  // standard error and the capture buffer, not the sinks.
  [[nodiscard]] static Subscription AddSink(Sink sink);

  // The most recent lines, oldest first; at most CaptureCapacity() are kept.
  static std::vector<LogEntry> Captured();
  static std::size_t CaptureCapacity() { return 2000; }
  static void ClearCaptured();

  // Where time stamps and frame numbers come from; the engine installs its own.
  static void SetClock(std::function<double()> realTime, std::function<std::uint64_t()> frame);
};

// At most one line per interval of real time from one source that may fail every frame (a bad
// value fed each frame, a pointer storm). Lines in between are counted, and the next line written
// says how many were left out. Keep one per source (a member, or NotCopied<> in a component).
//
//   m_badInput.Warning("joystick: ignored a NaN position from pointer {}", id);
class LogRateLimit {
 public:
  explicit LogRateLimit(double intervalSeconds = 1.0) : m_interval(intervalSeconds) {}

  // Writes the line if the interval has passed since the last one written; returns whether it did.
  bool Write(LogLevel level, std::string_view message);
  template <class... A>
  bool Warning(fmt::format_string<A...> format, A&&... args) {
    return Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... A>
  bool Error(fmt::format_string<A...> format, A&&... args) {
    return Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  // Lines left out since the last one written.
  int suppressed() const { return m_suppressed; }

 private:
  double m_interval;
  double m_lastWritten = -1e300;
  int m_suppressed = 0;
};

}  // namespace engine
