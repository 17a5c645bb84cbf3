// Progression reports: kept in memory and appended, one JSON line each, to the event log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/ZelvoBridge.h"
#include "sdk/ZelvoHub.h"

namespace {

namespace fs = std::filesystem;
using ZelvoGames::Sdk::ProgressionStatus;
using ZelvoGames::Sdk::ZelvoBridge;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ZelvoBridge, AppendsOneEscapedJsonLinePerReport) {
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  fs::path dir = fs::temp_directory_path() / ("spinforge-sdk-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path log = ZelvoGames::Sdk::ZelvoHub::EventLogBeside(dir / "prefs.sqlite3");
  EXPECT_EQ(log, dir / "events.jsonl");
  // Reports are appended, so lines left in an old log would upset the count of two below.
  fs::remove(log);

  ZelvoBridge bridge;
  bridge.SetEventLogPath(log);
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "3", 0);
  // This level holds a quote, a newline and a brace. Written raw, the newline would make Lines()
  // return three entries instead of two.
  bridge.TrackProgressionEvent(ProgressionStatus::Fail, "3\"\n{", 12);
  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 2u) << "a level text with quotes and a newline must not break the line format";
  // rfind with position 0 matches only at the start of the line. The expected text stops at the
  // opening quote of the time, whose value changes from run to run.
  EXPECT_EQ(lines[0].rfind(R"({"level":"3","score":0,"status":"Start","time":")", 0), 0u) << lines[0];
  EXPECT_NE(lines[1].find(R"("level":"3\"\n{")"), std::string::npos) << lines[1];
  ASSERT_EQ(bridge.reports().size(), 2u);
  EXPECT_EQ(bridge.reports()[1].score, 12);
  fs::remove_all(dir);
}

TEST(ZelvoBridge, AnUnwritableLogKeepsReportsInMemory) {
  ZelvoBridge bridge;
  // Folders cannot be created under /proc, so opening this log fails even for root.
  bridge.SetEventLogPath("/proc/spinforge-no-such-dir/events.jsonl");
  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "0", 0);
  EXPECT_EQ(bridge.reports().size(), 1u);
}

}  // namespace
