// The program and the save file it is given: a file that is not a save of this game, rows the game
// cannot read, and a disk that is full when the game starts. The databases are made and read
// with the sqlite3 command, as a player or another tool would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

using app_test::RunCommand;
using app_test::RunResult;
using app_test::Spinforge;
using app_test::TempDir;

bool HaveSqliteCommand() {
  return std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
}

// Runs SQL on a database file through the sqlite3 command; its output.
std::string Sql(const fs::path& file, const std::string& sql) {
  RunResult r = RunCommand("sqlite3 '" + file.string() + "' \"" + sql + "\"");
  EXPECT_EQ(r.exitCode, 0) << sql << ": " << r.output;
  return r.output;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveFile, AnotherProgramsDatabaseIsRefusedWithExitCode2AndLeftAsItWas) {
  if (!HaveSqliteCommand()) GTEST_SKIP() << "no sqlite3 command here";
  const fs::path dir = TempDir("foreign");
  const fs::path other = dir / "notes.db";
  Sql(other,
      "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('milk');");
  const std::string before = Bytes(other);

  RunResult r = Spinforge("--headless --frames 2 --prefs " + other.string());

  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("spinforge: --prefs: \"" + other.string() + "\" is not a save file of this game"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("frames,"), std::string::npos) << "the game must not run: " << r.output;
  EXPECT_EQ(Bytes(other), before);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"notes.db"});
  EXPECT_EQ(Sql(other, "SELECT name FROM sqlite_schema"), "notes\n");
  fs::remove_all(dir);
}

TEST(SaveFile, RowsTheGameCannotReadAreNamedAndStayAsTheyAre) {
  if (!HaveSqliteCommand()) GTEST_SKIP() << "no sqlite3 command here";
  const fs::path dir = TempDir("unreadable");
  const fs::path save = dir / "save.sqlite3";
  Sql(save,
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
      "INSERT INTO prefs VALUES('CurrentLevel', 4), ('CoinsAmount', 'lots'), ('SizeLevel', 1099511627776);");

  RunResult r = Spinforge("--headless --frames 3 --prefs " + save.string());

  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"CoinsAmount\" = 'lots' (text)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"SizeLevel\" = 1099511627776 (outside the 32-bit range)"), std::string::npos)
      << r.output;
  // Starting the game stores its defaults for them, which must not wipe what the file holds.
  EXPECT_EQ(Sql(save,
                "SELECT key, quote(value) FROM prefs WHERE key IN ('CoinsAmount', 'SizeLevel', "
                "'CurrentLevel') ORDER BY key"),
            "CoinsAmount|'lots'\nCurrentLevel|4\nSizeLevel|1099511627776\n");
  fs::remove_all(dir);
}

// A small file system of its own, filled to the last block. Needs the right to mount (root).
class FullDisk {
 public:
  explicit FullDisk(const fs::path& dir) : m_dir(dir) {
    m_mounted = RunCommand("mount -t tmpfs -o size=256k tmpfs '" + dir.string() + "'").exitCode == 0;
  }
  ~FullDisk() {
    if (m_mounted) RunCommand("umount '" + m_dir.string() + "'");
    fs::remove_all(m_dir);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool mounted() const { return m_mounted; }
  void Fill() { RunCommand("dd if=/dev/zero of='" + (m_dir / "filler").string() + "' bs=4k"); }

 private:
  fs::path m_dir;
  bool m_mounted = false;
};

TEST(SaveFile, AFullDiskAtStartKeepsTheSaveUntouchedAndTheGameRunsFromMemory) {
  const fs::path dir = TempDir("full-disk");
  FullDisk disk(dir);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  const fs::path save = dir / "save.sqlite3";
  ASSERT_EQ(Spinforge("--headless --frames 2 --prefs " + save.string()).exitCode, 0);
  engine::PreferenceStore::Open(save)->SetInt("CoinsAmount", 77);
  disk.Fill();
  const std::string before = Bytes(save);
  const auto entriesBefore = Entries(dir);

  RunResult r = Spinforge("--headless --frames 5 --prefs " + save.string());

  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  // The six bound keys and the vibration button's first-run mark.
  EXPECT_NE(r.output.find("the file is kept as it is; its 7 value(s) are loaded"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("saves will not persist"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(".corrupt-"), std::string::npos) << r.output;
  EXPECT_EQ(Bytes(save), before);
  for (const std::string& name : Entries(dir))
    EXPECT_TRUE(std::find(entriesBefore.begin(), entriesBefore.end(), name) != entriesBefore.end() ||
                name == "save.sqlite3-wal" || name == "save.sqlite3-shm")
        << name;
}

}  // namespace
