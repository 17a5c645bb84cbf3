// The program playing itself (--autopilot): a level won headless through touches alone, the same
// seed giving the same level, and its recording replaying to the same state.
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

// The game's content with the fight cut short, and a save holding kStartPurse coins.
class AutopilotRun : public testing::Test {
 protected:
  void SetUp() override {
    dir = app_test::TempDir("autopilot");
    content = dir / "content";
    fs::copy(testing_support::SourceFolderOf(__FILE__) / ".." / ".." / "content", content,
             fs::copy_options::recursive);
    const fs::path level = content / "scenes" / "Level.scene.json";
    ASSERT_TRUE(Patch(level, "\"timeBetweenSubwaves\": 10,", "\"timeBetweenSubwaves\": 3,"));
    ASSERT_TRUE(Patch(level, "\"useFakeAmountOfWaves\": false, \"fakeAmountOfWaves\": 0",
                      "\"useFakeAmountOfWaves\": true, \"fakeAmountOfWaves\": 2"));
    for (const char* save : {"a", "b", "replay"})
      engine::PreferenceStore::Open(SavePath(save))->SetInt("CoinsAmount", kStartPurse);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path SavePath(const std::string& name) const { return dir / (name + ".sqlite3"); }
  RunResult Play(const std::string& save, const std::string& more) const {
    return Spinforge("--headless --seed 4 --content " + content.string() + " --prefs " +
                     SavePath(save).string() + " " + more);
  }

  fs::path dir;
  fs::path content;
};

// The level line says a win with every planned enemy killed, and the save shows the shopping: the
// purse spent cheapest first until nothing was affordable, then the fight's coins and the reward.
void ExpectWonAfterShopping(const RunResult& run, const fs::path& savePath) {
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> lines = LevelLines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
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

  auto save = engine::PreferenceStore::Open(savePath);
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
  EXPECT_LT(kStartPurse - spent, cheapestLeft) << "levels bought: " << bought;
  EXPECT_GT(purse, kStartPurse - spent);
}

// One test, since each binary run of the debug build takes a while: two autopilot runs side by
// side, then the replay of the first one's recording.
TEST_F(AutopilotRun, WinsALevelHeadlessThatTheSameSeedRepeatsAndItsRecordingReplays) {
  const std::string recording = (dir / "run.txt").string();
  auto a = std::async(std::launch::async,
                      [&] { return Play("a", "--autopilot --levels 1 --record " + recording); });
  auto b = std::async(std::launch::async, [&] { return Play("b", "--autopilot --levels 1"); });
  const RunResult first = a.get(), second = b.get();
  {
    SCOPED_TRACE("the level is won");
    ExpectWonAfterShopping(first, SavePath("a"));
  }
  const std::vector<std::string> lines = LevelLines(first.output);
  ASSERT_EQ(lines.size(), 1u) << first.output;
  {
    SCOPED_TRACE("the same seed plays the same level to the same state");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<std::string> again = LevelLines(second.output);
    ASSERT_EQ(again.size(), 1u) << second.output;
    EXPECT_EQ(WithoutTimings(again[0]), WithoutTimings(lines[0]));
    EXPECT_NE(StateOf(first.output), "") << first.output;
    EXPECT_EQ(StateOf(second.output), StateOf(first.output));
    EXPECT_EQ(FramesOf(second.output), FramesOf(first.output));
  }
  {
    SCOPED_TRACE("the recording replays the level to the same state");
    EXPECT_NE(Read(recording).find(" touch-down 7001 "), std::string::npos)
        << "the autopilot's touches are recorded";
    // As many frames as the recorded run: the replay must end where that one ended.
    const RunResult replay =
        Play("replay", "--input " + recording + " --frames " + std::to_string(FramesOf(first.output)));
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const std::vector<std::string> replayed = LevelLines(replay.output);
    ASSERT_EQ(replayed.size(), 1u) << replay.output;
    EXPECT_EQ(WithoutTimings(replayed[0]), WithoutTimings(lines[0]));
    EXPECT_EQ(StateOf(replay.output), StateOf(first.output));
  }
}

}  // namespace
