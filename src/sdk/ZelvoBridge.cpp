/*
 * Stamps each progression report with the current UTC time, keeps it in memory, then hands its
 * JSON form to the event log if a path is set, so a failed append loses the log line but not the
 * report.
 */
#include "sdk/ZelvoBridge.h"

#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

namespace ZelvoGames::Sdk {
namespace {
std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  // A four-digit year gives 20 characters plus the terminator, which fits the 32 bytes.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}
}  // namespace

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined:
      return "Undefined";
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the four enumerators.
  return "Undefined";
}

void ZelvoBridge::SetEventLogPath(std::filesystem::path path) {
  // The fresh log object also restarts the lost-line counts at zero.
  m_log = EventLogFile(std::move(path));
}

void ZelvoBridge::TrackProgressionEvent(ProgressionStatus progressionStatus, const std::string& progression01,
                                        int score) {
  ProgressionReport report{progressionStatus, progression01, score, UtcNow()};
  m_reports.push_back(report);
  if (m_log.path().empty()) return;
  // The level text is data: the JSON writer escapes it, so no report can break the line format.
  nlohmann::json line = {{"status", ToString(report.status)},
                         {"level", report.progression01},
                         {"score", report.score},
                         {"time", report.time}};
  m_log.Append(line.dump());
}

}  // namespace ZelvoGames::Sdk
