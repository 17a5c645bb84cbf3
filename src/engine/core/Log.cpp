#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  LogLevel minimum = LogLevel::Info;
  bool standardError = true;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
  Log::SinkId nextSink = 1;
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
  LogEntry entry{level, std::string(message), s.realTime ? s.realTime() : 0.0, s.frame ? s.frame() : 0};
  if (s.standardError) std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
  s.captured.push_back(entry);
  while (s.captured.size() > CaptureCapacity()) s.captured.pop_front();
  // A sink that logs would recurse forever; its own lines reach the other outputs only.
  if (s.writing) return;
  s.writing = true;
  auto sinks = s.sinks;  // a sink may remove itself
  for (auto& [id, sink] : sinks) sink(entry);
  s.writing = false;
}

void Log::SetMinimumLevel(LogLevel level) {
  State().minimum = level;
}
void Log::SetStandardError(bool enabled) {
  State().standardError = enabled;
}

Log::SinkId Log::AddSink(Sink sink) {
  LogState& s = State();
  SinkId id = s.nextSink++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(SinkId id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

std::vector<LogEntry> Log::Captured() {
  const auto& c = State().captured;
  return {c.begin(), c.end()};
}

void Log::ClearCaptured() {
  State().captured.clear();
}

void Log::SetClock(std::function<double()> realTime, std::function<std::uint64_t()> frame) {
  State().realTime = std::move(realTime);
  State().frame = std::move(frame);
}

}  // namespace engine
