#pragma once
// Collects the lines written to the log while it lives: every line at or above a level (Warning by
// default), with standard error kept quiet when asked.
//
//   testing_support::LogCapture log;
//   DoSomethingBad();
//   EXPECT_THAT(log.All(), HasSubstr("must be an integer"));

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
 public:
  explicit LogCapture(engine::LogLevel atLeast = engine::LogLevel::Warning, bool quiet = false)
      : m_quiet(quiet) {
    m_sink = engine::Log::AddSink([this, atLeast](const engine::LogEntry& e) {
      if (e.level >= atLeast) lines.push_back(e.message);
    });
    if (m_quiet) engine::Log::SetStandardError(false);
  }
  ~LogCapture() {
    if (m_quiet) engine::Log::SetStandardError(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line, each followed by a newline.
  std::string All() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  // Stops collecting before the capture goes away.
  void Stop() { m_sink.Reset(); }

  std::vector<std::string> lines;

 private:
  bool m_quiet;
  engine::Subscription m_sink;
};

}  // namespace testing_support
