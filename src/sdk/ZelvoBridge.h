#pragma once
// ZelvoBridge: the SDK's reporting side, as far as this program uses it. Each progression report
// is kept in memory and appended as one JSON line to the event log, a file beside the preference
// store (events.jsonl), e.g.
//   {"status":"Complete","level":"0","score":0,"time":"2026-12-23T06:10:00Z"}
// A log that cannot be written is reported once; reports stay in memory.
//
// Threading: main thread only.

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/EventLogFile.h"
#include "sdk/ProgressionStatus.h"

namespace ZelvoGames::Sdk {

struct ProgressionReport {
  ProgressionStatus status = ProgressionStatus::Undefined;
  std::string progression01;  // the level as text
  int score = 0;
  std::string time;  // UTC, ISO 8601
};

class ZelvoBridge {
 public:
  void TrackProgressionEvent(ProgressionStatus progressionStatus, const std::string& progression01,
                             int score);

  const std::vector<ProgressionReport>& reports() const { return m_reports; }
  void ClearReports() { m_reports.clear(); }

  // Empty path: reports stay in memory only.
  void SetEventLogPath(std::filesystem::path path);
  const std::filesystem::path& eventLogPath() const { return m_log.path(); }
  // Reports that could not be appended to the event log since its path was set.
  int lostReports() const { return m_log.lostLines(); }

 private:
  std::vector<ProgressionReport> m_reports;
  EventLogFile m_log;
};

}  // namespace ZelvoGames::Sdk
