#pragma once
// RateLimitedLog: one warning per kind of problem, then at most one every interval seconds, each
// saying how many repeats were swallowed. Input uses it so a storm of bad events from a broken
// driver or test script costs a few log lines, not millions.
//
//   m_log.Warn(kUpWithoutDown, now, "input: touch {} is not down", id);
//
// The message is formatted (fmt syntax, checked when compiled) only when it is written, so a
// swallowed repeat costs a comparison, not a string: a storm of bad events stays cheap. Unlike
// engine::LogRateLimit it keeps one limit per kind and reads the time it is given (the engine's
// clock), so deterministic runs log the same lines on every machine.
//
// Threading: main thread only (it writes to Log).

#include <fmt/core.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class RateLimitedLog {
 public:
  // kinds: number of distinct kinds (0..kinds-1); intervalSeconds: real seconds between lines of
  // one kind (at least 0).
  RateLimitedLog(int kinds, double intervalSeconds);

  // Writes a warning for kind at real time now unless one was written less than the interval ago,
  // in which case it only counts the repeat. Out-of-range kinds share the last kind's limit.
  void Warn(int kind, double now, std::string_view message) {
    if (Admit(kind, now)) Write(kind, message);
  }
  template <class... A>
  void Warn(int kind, double now, fmt::format_string<A...> format, A&&... args) {
    if (Admit(kind, now)) Write(kind, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  // How many times kind was reported in total (written or swallowed).
  std::uint64_t count(int kind) const;
  // Forgets every kind's history, so the next report of each is written at once.
  void Clear();

 private:
  struct Entry {
    double lastWritten = 0;
    bool written = false;
    std::uint64_t swallowed = 0;
    std::uint64_t total = 0;
  };
  int Index(int kind) const;
  // Counts the report; true when it is to be written now.
  bool Admit(int kind, double now);
  void Write(int kind, std::string_view message);

  std::vector<Entry> m_entries;
  double m_interval;
};

}  // namespace engine
