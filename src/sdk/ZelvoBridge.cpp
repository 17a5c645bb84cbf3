#include "sdk/ZelvoBridge.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace ZelvoGames::Sdk {
namespace {
std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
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
  return "Undefined";
}

void ZelvoBridge::SetEventLogPath(std::filesystem::path path) {
  m_path = std::move(path);
  m_warned = false;
}

void ZelvoBridge::TrackProgressionEvent(ProgressionStatus progressionStatus, const std::string& progression01,
                                        int score) {
  ProgressionReport report{progressionStatus, progression01, score, UtcNow()};
  m_reports.push_back(report);
  if (m_path.empty()) return;
  // The level text is data: the JSON writer escapes it, so no report can break the line format.
  nlohmann::json line = {{"status", ToString(report.status)},
                         {"level", report.progression01},
                         {"score", report.score},
                         {"time", report.time}};
  std::ofstream out(m_path, std::ios::app);
  if (out) out << line.dump() << '\n';
  if (!out && !m_warned) {
    m_warned = true;
    engine::Log::Warning("analytics: cannot append to " + m_path.string() +
                         "; progression reports are kept in memory only (check the folder's permissions)");
  }
}

}  // namespace ZelvoGames::Sdk
