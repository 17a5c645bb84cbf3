#pragma once
// The program's log: levels, any number of sinks, and a capture buffer of the most recent lines
// that the developer console's log window reads.
//
//   engine::Log::Warning("content/data/coins.json: 'value' must be an integer");
//
// Threading: main thread only (the slicing worker must not log).

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  using SinkId = std::uint32_t;

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Lines below this level go nowhere (default Info).
  static void SetMinimumLevel(LogLevel level);
  // Whether lines are also written to standard error (default true).
  static void SetStandardError(bool enabled);

  // The sink is called for every line at or above the minimum level until it is removed.
  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);

  // The most recent lines, oldest first; at most CaptureCapacity() are kept.
  static std::vector<LogEntry> Captured();
  static std::size_t CaptureCapacity() { return 2000; }
  static void ClearCaptured();

  // Where time stamps and frame numbers come from; the engine installs its own.
  static void SetClock(std::function<double()> realTime, std::function<std::uint64_t()> frame);
};

}  // namespace engine
