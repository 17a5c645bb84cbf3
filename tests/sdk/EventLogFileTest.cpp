// The event log on a disk that fills up: every line in the file is whole JSON, the lost reports
// are counted and said once per run of failures, and a line cut off earlier never swallows the
// next one.
#include "sdk/EventLogFile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "sdk/ZelvoBridge.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using ZelvoGames::Sdk::EventLogFile;
using ZelvoGames::Sdk::ProgressionStatus;
using ZelvoGames::Sdk::ZelvoBridge;

// A disk with g_room bytes left: a write that does not fit puts in what fits and returns the short
// count, as a file system does; with no room at all it fails with ENOSPC.
std::size_t g_room = 0;
ssize_t WriteToSmallDisk(int fd, const void* data, std::size_t size) {
  if (g_room == 0) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t fits = std::min(size, g_room);
  const ssize_t n = ::write(fd, data, fits);
  if (n > 0) g_room -= static_cast<std::size_t>(n);
  return n;
}

class EventLogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("spinforge-events-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "events.jsonl";
    Log::ClearCaptured();
  }
  void TearDown() override {
    EventLogFile::SetWriteFunction(nullptr);
    fs::remove_all(dir);
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::vector<std::string> Logged(LogLevel level) {
    std::vector<std::string> lines;
    for (const auto& entry : Log::Captured())
      if (entry.level == level) lines.push_back(entry.message);
    return lines;
  }

  fs::path dir;
  fs::path file;
};

TEST_F(EventLogFileTest, AFullDiskLeavesOnlyWholeLinesAndCountsTheLostReports) {
  ZelvoBridge bridge;
  bridge.SetEventLogPath(file);
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "1", 0);
  const std::size_t lineSize = fs::file_size(file);

  // Room for half a line, then none: two reports are lost, the first of them cut mid-line.
  EventLogFile::SetWriteFunction(&WriteToSmallDisk);
  g_room = lineSize / 2;
  bridge.TrackProgressionEvent(ProgressionStatus::Fail, "1", 0);
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "1", 0);
  EXPECT_EQ(fs::file_size(file), lineSize) << "the cut line is taken back off";
  auto warnings = Logged(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u) << "once per run of failures";
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("No space left on device"), std::string::npos) << warnings[0];

  // Room again: the next report is written and the lost ones are counted.
  g_room = 1 << 20;
  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "1", 0);
  auto infos = Logged(LogLevel::Info);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_NE(infos[0].find("works again; 2 progression report(s) could not be written"), std::string::npos)
      << infos[0];
  EXPECT_EQ(bridge.lostReports(), 2);
  EXPECT_EQ(bridge.reports().size(), 4u) << "every report is still in memory";

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(nlohmann::json::parse(lines[1])["status"], "Complete");

  // A new run of failures is reported anew.
  g_room = 0;
  bridge.TrackProgressionEvent(ProgressionStatus::Fail, "2", 0);
  EXPECT_EQ(Logged(LogLevel::Warning).size(), 2u);
}

TEST_F(EventLogFileTest, ALineCutOffEarlierDoesNotSwallowTheNextOne) {
  std::ofstream(file) << R"({"status":"Start","level":"1"})"
                      << "\n"
                      << R"({"status":"Fa)";
  EventLogFile log(file);
  ASSERT_TRUE(log.Append(R"({"status":"Complete","level":"1"})"));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], R"({"status":"Fa)");
  EXPECT_EQ(lines[2], R"({"status":"Complete","level":"1"})");
}

TEST_F(EventLogFileTest, AFileThatCannotBeOpenedSaysWhy) {
  EventLogFile log(dir / "no-such-folder" / "events.jsonl");
  EXPECT_FALSE(log.Append("{}"));
  EXPECT_FALSE(log.Append("{}"));
  auto warnings = Logged(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("No such file or directory"), std::string::npos) << warnings[0];
  EXPECT_EQ(log.lostLines(), 2);
}

}  // namespace
