#pragma once
// Helpers for the preference store's tests: a fresh folder per test, a second connection that
// sees the file the way the sqlite3 command does, and readers for the log and for the WAL file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace prefs_test {

namespace fs = std::filesystem;

// A folder of its own under testing::TempDir(), removed (with everything in it) at the end.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "spinforge-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    if (test) name += std::string("-") + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_path = fs::path(testing::TempDir()) / name;
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may have made a folder read-only; removal needs it writable again.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return m_path; }
  fs::path operator/(std::string_view name) const { return m_path / name; }

  // Names of the entries directly in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path m_path;
};

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// The files a store at `path` moved aside: "<name>.corrupt-..." without the -wal/-shm siblings.
inline std::vector<fs::path> CorruptFiles(const fs::path& path) {
  std::vector<fs::path> found;
  const std::string prefix = path.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    std::string name = entry.path().filename().string();
    auto endsWith = [&](std::string_view suffix) {
      return name.size() >= suffix.size() &&
             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (name.rfind(prefix, 0) == 0 && !endsWith("-wal") && !endsWith("-shm") && !endsWith("-journal")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A second, independent connection to a store's file (no CREATE: it never makes a file).
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& path) {
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
    sqlite3_busy_timeout(m_db, 2000);
  }
  ~RawDatabase() { sqlite3_close_v2(m_db); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Runs statements that return nothing; SQLITE_OK or the failure code.
  int Exec(const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
    if (error) {
      m_lastError = error;
      sqlite3_free(error);
    }
    return rc;
  }

  // Every row of a query, each column as text ("NULL" for null).
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
      return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        row.push_back(
            text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, i))
                 : std::string("NULL"));
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
  }

  std::string Text(const std::string& sql) {
    auto rows = Query(sql);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
  }

  // The prefs table as the sqlite3 command would list it.
  std::map<std::string, std::int64_t> Rows() {
    std::map<std::string, std::int64_t> rows;
    for (const auto& row : Query("SELECT key, value FROM prefs")) rows[row[0]] = std::stoll(row[1]);
    return rows;
  }

  const std::string& lastError() const { return m_lastError; }

 private:
  sqlite3* m_db = nullptr;
  std::string m_lastError;
};

// Number of committed transactions in a WAL file since its last restart: frames whose salts match
// the header and whose "database size after commit" field is set.
inline int WalCommits(const fs::path& walPath) {
  std::string wal = ReadBytes(walPath);
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(wal[at])) << 24) | (std::uint32_t(std::uint8_t(wal[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(wal[at + 2])) << 8) | std::uint32_t(std::uint8_t(wal[at + 3]));
  };
  if (wal.size() < 32) return 0;
  const std::uint32_t pageSize = be32(8);
  const std::uint32_t salt1 = be32(16);
  const std::uint32_t salt2 = be32(20);
  int commits = 0;
  for (std::size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize) {
    if (be32(frame + 8) != salt1 || be32(frame + 12) != salt2) break;
    if (be32(frame + 4) != 0) ++commits;
  }
  return commits;
}

// Messages logged since the last engine::Log::ClearCaptured(), at `level` or above.
inline std::vector<std::string> LoggedLines(engine::LogLevel level = engine::LogLevel::Warning) {
  std::vector<std::string> lines;
  for (const auto& entry : engine::Log::Captured()) {
    if (entry.level >= level) lines.push_back(entry.message);
  }
  return lines;
}

// Runs `body` as a user whom file permissions bind. Root passes every permission check, so under
// root `body` runs in a child process that has given up root for the unprivileged "nobody" (uid
// and gid 65534), who owns `ownFolder` as a player owns their data folder. The child's failures
// are printed as it finds them and fail this test. Other users run `body` as themselves.
inline void AsUnprivilegedUser(const fs::path& ownFolder, const std::function<void()>& body) {
  constexpr int kNobody = 65534;
  if (geteuid() != 0) {
    body();
    return;
  }
  // The way there must be open to the user: TempFolder makes its folders with the usual 0755.
  ASSERT_EQ(chown(ownFolder.c_str(), kNobody, kNobody), 0) << ownFolder;
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
    body();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run ended with status " << status;
  ASSERT_NE(WEXITSTATUS(status), 100) << "cannot give up root here (setgid/setuid failed)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed (its failures are printed above)";
}

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace prefs_test
