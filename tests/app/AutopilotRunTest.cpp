// The program playing itself (--autopilot): a level won headless through touches alone, the same
// seed giving the same level, and its recording replaying to the same state. One shared fixture
// plays the level three times (two autopilot runs side by side, then the replay), since each run
// of the debug build takes a while.
//
// The level is the game's own with a shorter fight: its content is copied and the wave manager's
// plan cut to two waves three seconds apart (a group wave, then the boss), so the run exercises
// the shop, the fight start, a crowd and the boss in a few hundred frames. The save starts with
// 200 coins, so the autopilot has something to buy.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>

#include "ProgramRun.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/SourceFolder.h"

namespace {

namespace fs = std::filesystem;
using app_test::RunResult;
using app_test::Spinforge;

constexpr int kStartPurse = 200;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces one exact text of the file, or says what was not there.
::testing::AssertionResult Patch(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const std::size_t at = text.find(from);
  if (at == std::string::npos)
    return ::testing::AssertionFailure()
           << file << " no longer holds '" << from << "'; update this fixture's patch of the wave plan";
  text.replace(at, from.size(), to);
  std::ofstream(file) << text;
  return ::testing::AssertionSuccess();
}

// The level lines of a run ("spinforge: level 1 won, ..."), one per line.
std::vector<std::string> LevelLines(const std::string& output) {
  std::vector<std::string> lines;
  static const std::regex line(R"(spinforge: level \d+ (won|lost), [^\n]*)");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    lines.push_back(it->str());
  return lines;
}

// The line without its measured figures (wall times differ between runs).
std::string WithoutTimings(const std::string& line) {
  static const std::regex timings(R"(, frames mean [0-9.]+ ms p99 [0-9.]+ ms worst [0-9.]+ ms)");
  return std::regex_replace(line, timings, "");
}

std::string StateOf(const std::string& output) {
  std::smatch m;
  static const std::regex state(R"(spinforge: (\d+) frames, [^\n]*, state ([0-9a-f]{16})\n)");
  return std::regex_search(output, m, state) ? m[2].str() : std::string();
}

long long FramesOf(const std::string& output) {
  std::smatch m;
  static const std::regex frames(R"(spinforge: (\d+) frames, )");
  return std::regex_search(output, m, frames) ? std::stoll(m[1].str()) : -1;
}

class AutopilotRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new fs::path(app_test::TempDir("autopilot"));
    const fs::path content = *dir / "content";
    fs::copy(testing_support::SourceFolderOf(__FILE__) / ".." / ".." / "content", content,
             fs::copy_options::recursive);
    const fs::path level = content / "scenes" / "Level.scene.json";
    patched = new ::testing::AssertionResult(
        Patch(level, "\"timeBetweenSubwaves\": 10,", "\"timeBetweenSubwaves\": 3,"));
    if (*patched)
      *patched = Patch(level, "\"useFakeAmountOfWaves\": false, \"fakeAmountOfWaves\": 0",
                       "\"useFakeAmountOfWaves\": true, \"fakeAmountOfWaves\": 2");
    if (!*patched) return;
    for (const char* save : {"a", "b", "replay"})
      engine::PreferenceStore::Open(SavePath(save))->SetInt("CoinsAmount", kStartPurse);

    const std::string common = "--headless --seed 4 --content " + content.string() + " ";
    auto play = [common](const std::string& save, const std::string& more) {
      return Spinforge(common + "--prefs " + SavePath(save).string() + " " + more);
    };
    const std::string recording = (*dir / "run.txt").string();
    auto a = std::async(std::launch::async, play, "a", "--autopilot --levels 1 --record " + recording);
    auto b = std::async(std::launch::async, play, "b", "--autopilot --levels 1");
    first = new RunResult(a.get());
    second = new RunResult(b.get());
    // The replay runs as many frames as the recorded run: it must end where that one ended.
    replay = new RunResult(
        play("replay", "--input " + recording + " --frames " + std::to_string(FramesOf(first->output))));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir);
    delete dir;
    delete patched;
    delete first;
    delete second;
    delete replay;
  }
  void SetUp() override { ASSERT_TRUE(*patched); }

  static fs::path SavePath(const std::string& name) { return *dir / (name + ".sqlite3"); }

  static fs::path* dir;
  static ::testing::AssertionResult* patched;
  static RunResult* first;
  static RunResult* second;
  static RunResult* replay;
};

fs::path* AutopilotRun::dir = nullptr;
::testing::AssertionResult* AutopilotRun::patched = nullptr;
RunResult* AutopilotRun::first = nullptr;
RunResult* AutopilotRun::second = nullptr;
RunResult* AutopilotRun::replay = nullptr;

TEST_F(AutopilotRun, WinsTheLevelKillingEveryPlannedEnemyAfterSpendingThePurseCheapestFirst) {
  ASSERT_EQ(first->exitCode, 0) << first->output;
  const std::vector<std::string> lines = LevelLines(first->output);
  ASSERT_EQ(lines.size(), 1u) << first->output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      lines[0], m,
      std::regex(R"(^spinforge: level 1 won, (\d+) of (\d+) enemies killed, (\d+) coins paid, )"
                 R"(purse (\d+), fight ([0-9.]+) s, .*live objects (\d+) \(at the start (\d+)\)$)")))
      << lines[0];
  EXPECT_EQ(m[1], m[2]) << lines[0];
  EXPECT_GT(std::stoi(m[2]), 1) << "a group and the boss: " << lines[0];
  EXPECT_GT(std::stoi(m[3]), 0) << lines[0];
  EXPECT_GT(std::stod(m[5]), 3.0) << "the boss comes three seconds after the first wave: " << lines[0];
  EXPECT_GT(std::stoul(m[6]), std::stoul(m[7])) << lines[0];
  const int purse = std::stoi(m[4]);

  auto save = engine::PreferenceStore::Open(SavePath("a"));
  EXPECT_EQ(save->GetInt("CurrentLevel"), 1);
  EXPECT_EQ(save->GetInt("CoinsAmount"), purse);
  // Prices are base × (level + 1), so k purchases of one upgrade cost base × k(k+1)/2.
  struct Upgrade {
    const char* key;
    int base;
  };
  int spent = 0, cheapestLeft = INT_MAX, bought = 0;
  for (Upgrade u : {Upgrade{"DamageLevel", 10}, Upgrade{"SizeLevel", 20}, Upgrade{"SpinSpeedLevel", 15}}) {
    const int k = save->GetInt(u.key);
    bought += k;
    spent += u.base * k * (k + 1) / 2;
    cheapestLeft = std::min(cheapestLeft, u.base * (k + 1));
  }
  EXPECT_GT(bought, 0);
  // It bought until nothing was affordable, and the fight's coins and the reward came on top.
  EXPECT_LT(kStartPurse - spent, cheapestLeft) << "levels bought: " << bought;
  EXPECT_GT(purse, kStartPurse - spent);
}

TEST_F(AutopilotRun, TheSameSeedPlaysTheSameLevelToTheSameState) {
  ASSERT_EQ(second->exitCode, 0) << second->output;
  const std::vector<std::string> a = LevelLines(first->output), b = LevelLines(second->output);
  ASSERT_EQ(a.size(), 1u) << first->output;
  ASSERT_EQ(b.size(), 1u) << second->output;
  EXPECT_EQ(WithoutTimings(a[0]), WithoutTimings(b[0]));
  EXPECT_NE(StateOf(first->output), "") << first->output;
  EXPECT_EQ(StateOf(first->output), StateOf(second->output));
  EXPECT_EQ(FramesOf(first->output), FramesOf(second->output));
}

TEST_F(AutopilotRun, ItsRecordingReplaysTheLevelToTheSameState) {
  ASSERT_EQ(replay->exitCode, 0) << replay->output;
  const std::string recording = Read(*dir / "run.txt");
  EXPECT_NE(recording.find(" touch-down 1 "), std::string::npos) << "the autopilot's touches are recorded";
  const std::vector<std::string> a = LevelLines(first->output), r = LevelLines(replay->output);
  ASSERT_EQ(r.size(), 1u) << replay->output;
  EXPECT_EQ(WithoutTimings(r[0]), WithoutTimings(a[0]));
  EXPECT_EQ(StateOf(replay->output), StateOf(first->output));
}

}  // namespace
