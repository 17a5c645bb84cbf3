/*
 * Keeps one record per kind of problem and decides from it whether a report is logged or only
 * counted. Admit updates the record first, and Write then adds the number of swallowed repeats and
 * resets it.
 */
#include "engine/platform/RateLimitedLog.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// At least one entry must exist, since Index clamps to size - 1 and every access relies on the
// result being valid.
RateLimitedLog::RateLimitedLog(int kinds, double intervalSeconds)
    : m_entries(static_cast<std::size_t>(std::max(kinds, 1))), m_interval(std::max(intervalSeconds, 0.0)) {}

// With two kinds, 7 becomes 1 and -3 becomes 0.
int RateLimitedLog::Index(int kind) const {
  return std::clamp(kind, 0, static_cast<int>(m_entries.size()) - 1);
}

bool RateLimitedLog::Admit(int kind, double now) {
  Entry& e = m_entries[static_cast<std::size_t>(Index(kind))];
  ++e.total;
  // A clock that went backwards (a new engine in the same process) must not silence a kind forever.
  if (e.written && now >= e.lastWritten && now - e.lastWritten < m_interval) {
    // The last written time stays put here, so a steady storm still gets a line each interval.
    // With an interval of 5, reports at 0, 2 and 5 are written, swallowed and written with a count
    // of 1.
    ++e.swallowed;
    return false;
  }
  e.written = true;
  e.lastWritten = now;
  return true;
}

void RateLimitedLog::Write(int kind, std::string_view message) {
  Entry& e = m_entries[static_cast<std::size_t>(Index(kind))];
  if (e.swallowed > 0)
    Log::Warning("{} ({} more like this since the last report)", message, e.swallowed);
  else
    Log::Warning(message);
  e.swallowed = 0;
}

std::uint64_t RateLimitedLog::count(int kind) const {
  return m_entries[static_cast<std::size_t>(Index(kind))].total;
}

void RateLimitedLog::Clear() {
  std::fill(m_entries.begin(), m_entries.end(), Entry{});
}

}  // namespace engine
