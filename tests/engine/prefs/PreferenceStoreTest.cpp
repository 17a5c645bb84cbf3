// The preference store as the game uses it: values, persistence across restarts, batching of
// writes into one transaction per Flush, keys that look like SQL, the current store, and where the
// file lives by default.

#include "engine/prefs/PreferenceStore.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "PrefsTestSupport.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using namespace prefs_test;

// Fixture whose tests each get their own temporary folder and start with an empty log capture, so
// a check that nothing was logged speaks for that test alone. The current store is process-wide
// state, so it is cleared after each test. Locals of a test body, including its stores, are
// already destroyed when TearDown runs.
class PreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override { Log::ClearCaptured(); }
  void TearDown() override { PreferenceStore::SetCurrent(nullptr); }

  // Must stay declared before file, whose initializer reads it; members are initialized in
  // declaration order.
  TempFolder folder;
  fs::path file = folder / "prefs.sqlite3";
};

// Follows one key through unset, set and deleted. The fallback passed to GetInt applies only while
// the key is absent, so 7 comes back before the set and after the delete, but 3 in between.
TEST_F(PreferenceStoreTest, MemoryStoreKeepsValuesWithoutAFile) {
  auto store = PreferenceStore::InMemory();
  EXPECT_FALSE(store->persistent());
  EXPECT_TRUE(store->path().empty());
  EXPECT_EQ(store->GetInt("CurrentLevel"), 0);
  EXPECT_EQ(store->GetInt("CurrentLevel", 7), 7);
  EXPECT_FALSE(store->HasKey("CurrentLevel"));

  store->SetInt("CurrentLevel", 3);
  store->SetInt("CoinsAmount", -12);
  EXPECT_TRUE(store->HasKey("CurrentLevel"));
  EXPECT_EQ(store->GetInt("CurrentLevel", 7), 3);
  EXPECT_EQ(store->GetInt("CoinsAmount"), -12);

  store->DeleteKey("CurrentLevel");
  EXPECT_FALSE(store->HasKey("CurrentLevel"));
  EXPECT_EQ(store->GetInt("CurrentLevel", 7), 7);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("CoinsAmount"));

  // Without a file there is nothing to save: the sets and deletes above leave no pending changes,
  // and Flush still reports success.
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->lastError().empty());
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(PreferenceStoreTest, ValuesListsWhatIsHeldNowSortedByteForByte) {
  auto store = PreferenceStore::InMemory();
  store->SetInt("b", 2);
  // The order is by unsigned byte: "B" is 0x42, "b" is 0x62 and this key starts with 0xC3.
  // Comparing as signed chars would put it first.
  store->SetInt("\xC3\xA9", 3);  // "é": bytes above ASCII sort after every letter
  store->SetInt("B", 1);
  store->SetInt("gone", 9);
  store->DeleteKey("gone");
  // The two values() calls must give iterators into the same container for this range to be valid.
  std::vector<std::pair<std::string, int>> listed(store->values().begin(), store->values().end());
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{"B", 1}, {"b", 2}, {"\xC3\xA9", 3}}));
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
  // Covers both ends of the int range, and a stored 0, which must stay distinct from a key that
  // was never set.
  const std::map<std::string, int> values = {
      {"CurrentLevel", 12}, {"CoinsAmount", 4031}, {"UsingVibrations", 1}, {"DamageLevel", 0},
      {"Lowest", INT_MIN},  {"Highest", INT_MAX},  {"Negative", -5}};
  {
    auto store = PreferenceStore::Open(file);
    ASSERT_TRUE(store->persistent()) << store->lastError();
    EXPECT_EQ(store->path(), file);
    for (const auto& [key, value] : values) store->SetInt(key, value);
    EXPECT_TRUE(store->Flush());
    store->SetInt("SetAtExit", 99);  // written by the destructor's flush
  }

  // What the sqlite3 command would list.
  std::map<std::string, std::int64_t> expected(values.begin(), values.end());
  // Rows() yields 64-bit values, hence the wider map; SetAtExit had no explicit Flush, so finding
  // it proves the destructor saved it.
  expected["SetAtExit"] = 99;
  EXPECT_EQ(RawDatabase(file).Rows(), expected);

  auto reopened = PreferenceStore::Open(file);
  ASSERT_TRUE(reopened->persistent());
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(reopened->HasKey(key)) << key;
    // 777 is none of the stored values, so a lost key shows up as a mismatch, even for
    // DamageLevel, whose value equals the default fallback of 0.
    EXPECT_EQ(reopened->GetInt(key, 777), value) << key;
  }
  EXPECT_EQ(reopened->GetInt("SetAtExit"), 99);
  const std::map<std::string, int> listed(reopened->values().begin(), reopened->values().end());
  const std::map<std::string, int> stored(expected.begin(), expected.end());
  EXPECT_EQ(listed, stored) << "values() lists them all";
  EXPECT_FALSE(reopened->HasPendingChanges());
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(PreferenceStoreTest, FileIsAWalDatabaseWithTheDocumentedTable) {
  // The store is a temporary that dies at the end of this statement, so its row is already in the
  // file when the raw connection opens.
  PreferenceStore::Open(file)->SetInt("CurrentLevel", 2);
  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  // group_concat joins all table names with commas, so any extra table would change the result.
  // The index behind the text primary key has another type and is not listed.
  EXPECT_EQ(raw.Text("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'"), "prefs");
  // SQLite keeps the column definitions as they were typed, so even a spacing change in the CREATE
  // statement fails here.
  EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs"), "integer");
}

TEST_F(PreferenceStoreTest, SqliteCommandReadsTheTable) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command here";
  {
    // The inner scope closes the store, and so flushes it, before the separate process reads the
    // file.
    auto store = PreferenceStore::Open(file);
    store->SetInt("CoinsAmount", 250);
    store->SetInt("CurrentLevel", 4);
  }
  std::string command = "sqlite3 '" + file.string() + "' 'SELECT key, value FROM prefs ORDER BY key'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // pclose returns the command's exit status, so this catches a failed query separately from wrong
  // output.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(output, "CoinsAmount|250\nCurrentLevel|4\n");
}

TEST_F(PreferenceStoreTest, CreatesMissingParentFolders) {
  fs::path nested = folder / "a" / "b" / "prefs.sqlite3";
  auto store = PreferenceStore::Open(nested);
  // No value is set in this test: opening alone has to create both folders and the database file.
  EXPECT_TRUE(store->persistent()) << store->lastError();
  EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(PreferenceStoreTest, DeletesReachTheFile) {
  auto store = PreferenceStore::Open(file);
  for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
  ASSERT_TRUE(store->Flush());

  store->DeleteKey("b");
  store->DeleteKey("never-set");  // nothing to do
  EXPECT_FALSE(store->HasKey("b"));
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(RawDatabase(file).Rows(), (std::map<std::string, std::int64_t>{{"a", 1}, {"c", 1}}));

  // Delete everything and set a new key within one frame: both land in the same flush.
  store->DeleteAll();
  // Reads reflect the deletion at once, although the rows are still in the file until the next
  // Flush.
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("c", -1), -1);
  // The flush must apply the delete-all before this set; in the other order "d" would be wiped
  // along with "a" and "c".
  store->SetInt("d", 4);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(RawDatabase(file).Rows(), (std::map<std::string, std::int64_t>{{"d", 4}}));

  store->DeleteAll();
  // No Flush follows the DeleteAll, so the destructor has to carry the deletion to the file.
  store.reset();
  EXPECT_TRUE(RawDatabase(file).Rows().empty());
  auto reopened = PreferenceStore::Open(file);
  EXPECT_FALSE(reopened->HasKey("d"));
  EXPECT_FALSE(reopened->HasKey("a"));
}

TEST_F(PreferenceStoreTest, NothingReachesTheFileBeforeFlush) {
  auto store = PreferenceStore::Open(file);
  store->SetInt("CoinsAmount", 5);
  ASSERT_TRUE(store->Flush());

  // A second connection sees only committed data, which makes it a witness for what has really
  // reached the file.
  RawDatabase raw(file);
  store->SetInt("CoinsAmount", 6);
  store->SetInt("CoinsAmount", 7);  // only the last value of a frame is written
  store->SetInt("CurrentLevel", 2);
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(store->GetInt("CoinsAmount"), 7);  // memory has it at once
  EXPECT_EQ(raw.Rows(), (std::map<std::string, std::int64_t>{{"CoinsAmount", 5}}));

  ASSERT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(raw.Rows(), (std::map<std::string, std::int64_t>{{"CoinsAmount", 7}, {"CurrentLevel", 2}}));
}

TEST_F(PreferenceStoreTest, EachFlushIsOneTransactionAndAnEmptyFlushTouchesNothing) {
  auto store = PreferenceStore::Open(file);
  RawDatabase raw(file);  // keeps the log from being folded away when nothing else is open
  const fs::path wal = WithSuffix(file, "-wal");
  // Commits may already be in the log from opening the store, so the checks below count from this
  // baseline.
  const int before = WalCommits(wal);

  for (int i = 0; i < 200; ++i) store->SetInt("Key" + std::to_string(i), i);
  store->DeleteKey("Key7");
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(WalCommits(wal), before + 1);
  // 200 keys were set and Key7 was deleted before the flush, which leaves 199.
  EXPECT_EQ(raw.Rows().size(), 199u);

  // Nothing changed since: no transaction, no byte written, nothing another reader could notice.
  const std::string dataVersion = raw.Text("PRAGMA data_version");
  const std::string walBytes = ReadBytes(wal);
  const std::string mainBytes = ReadBytes(file);
  const auto walTime = fs::last_write_time(wal);
  store->SetInt("Key3", 3);  // the value it already holds
  EXPECT_FALSE(store->HasPendingChanges());
  for (int frame = 0; frame < 5; ++frame) EXPECT_TRUE(store->Flush());
  EXPECT_EQ(WalCommits(wal), before + 1);
  EXPECT_EQ(ReadBytes(wal), walBytes);
  EXPECT_EQ(ReadBytes(file), mainBytes);
  EXPECT_EQ(fs::last_write_time(wal), walTime);
  EXPECT_EQ(raw.Text("PRAGMA data_version"), dataVersion);

  // A real change, 3 to 4, shows that the checks above can detect a write: one more commit and a
  // new data_version.
  store->SetInt("Key3", 4);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(WalCommits(wal), before + 2);
  EXPECT_NE(raw.Text("PRAGMA data_version"), dataVersion);
}

TEST_F(PreferenceStoreTest, FailedFlushKeepsTheChangesForTheNextTry) {
  auto store = PreferenceStore::Open(file);
  RawDatabase other(file);
  // BEGIN IMMEDIATE takes the write lock at once without changing a row, so the store can still
  // open and read but cannot commit.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock

  store->SetInt("CoinsAmount", 10);
  store->SetInt("CurrentLevel", 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_FALSE(store->lastError().empty());
  EXPECT_EQ(store->GetInt("CoinsAmount"), 10);
  auto errors = LoggedLines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Contains(errors[0], file.string())) << errors[0];
  EXPECT_TRUE(Contains(errors[0], "cannot save")) << errors[0];

  // The next frames fail the same way without burying the log.
  store->SetInt("CoinsAmount", 11);
  EXPECT_FALSE(store->Flush());
  EXPECT_FALSE(store->Flush());
  // Three flushes have failed by now, yet the error was logged only for the first.
  EXPECT_EQ(LoggedLines(LogLevel::Error).size(), 1u);

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_TRUE(store->lastError().empty());
  // CurrentLevel was set once, before the first failure, so its row shows that failed flushes drop
  // nothing.
  EXPECT_EQ(other.Rows(), (std::map<std::string, std::int64_t>{{"CoinsAmount", 11}, {"CurrentLevel", 3}}));
  auto lines = LoggedLines(LogLevel::Info);
  EXPECT_TRUE(Contains(lines.back(), "saving works again")) << lines.back();
}

TEST_F(PreferenceStoreTest, KeysThatLookLikeSqlRoundTrip) {
  // Besides quotes and SQL fragments, the list holds bind parameter syntax, the empty key and a
  // key with an embedded zero byte. That one needs its explicit length of 10 (3 + 1 + 6), or the
  // string would end at "nul". The plain "nul" after it would then collide with it, as it would if
  // the store cut keys at the zero byte.
  const std::vector<std::string> keys = {
      "it's",
      "\"double\"",
      "'; DROP TABLE prefs; --",
      "x') ON CONFLICT DO NOTHING; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "%_* wildcards",
      "?1 :name @p $v",
      "",
      "  spaced  ",
      "line\nbreak\ttab",
      "\xd1\x83\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb5\xd0\xbd\xd1\x8c",  // "уровень"
      std::string("nul\0inside", 10),
      "nul",
  };
  {
    auto store = PreferenceStore::Open(file);
    // Each key gets its own value, 100 plus its index, so mixed-up keys are noticed: the two "nul"
    // keys hold 111 and 112.
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store->Flush()) << store->lastError();
    // Deleted after the flush, so this key passes through both the write and the delete path, the
    // latter when the store closes.
    store->DeleteKey("'; DROP TABLE prefs; --");
  }

  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), "1");
  auto rows = raw.Rows();
  // Checked before the loop below, because rows[...] inserts a 0 for a missing key and would
  // change the size. That 0 also fails the comparison, since all expected values are at least 100.
  EXPECT_EQ(rows.size(), keys.size() - 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "'; DROP TABLE prefs; --") continue;
    EXPECT_EQ(rows[keys[i]], static_cast<std::int64_t>(i) + 100) << "key [" << keys[i] << "]";
  }

  auto reopened = PreferenceStore::Open(file);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    bool deleted = keys[i] == "'; DROP TABLE prefs; --";
    EXPECT_EQ(reopened->HasKey(keys[i]), !deleted) << "key [" << keys[i] << "]";
    EXPECT_EQ(reopened->GetInt(keys[i], -1), deleted ? -1 : static_cast<int>(i) + 100)
        << "key [" << keys[i] << "]";
  }
}

TEST_F(PreferenceStoreTest, CurrentStoreDefaultsToMemoryAndFollowsSetCurrent) {
  PreferenceStore& builtIn = PreferenceStore::Current();
  EXPECT_FALSE(builtIn.persistent());
  EXPECT_EQ(&PreferenceStore::Current(), &builtIn);

  auto store = PreferenceStore::Open(file);
  // Only a raw pointer is handed over; the local store keeps ownership.
  PreferenceStore::SetCurrent(store.get());
  EXPECT_EQ(&PreferenceStore::Current(), store.get());
  PreferenceStore::Current().SetInt("CurrentLevel", 5);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 5);

  PreferenceStore::SetCurrent(nullptr);
  EXPECT_EQ(&PreferenceStore::Current(), &builtIn);

  // A store that dies while current does not leave game code holding a dangling reference.
  PreferenceStore::SetCurrent(store.get());
  // Destroying the store while it is current must make Current() fall back to the built-in one
  // without a SetCurrent call.
  store.reset();
  EXPECT_EQ(&PreferenceStore::Current(), &builtIn);
}

// Sets an environment variable (or unsets it, for nullopt) for the life of the object.
class ScopedEnv {
 public:
  // Keeps the name pointer without copying the text, so the name must outlive the object; the
  // callers pass literals. The old value is copied into a string, because setenv may invalidate
  // what getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was unset before is unset again, not left as an empty string.
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }
  // A copy would restore the variable a second time in its own destructor, possibly undoing a
  // later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(PreferenceStoreDefaultPath, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/home", "/data/home/spinforge/prefs.sqlite3"},
      {"/data/home/", "/data/home/spinforge/prefs.sqlite3"},
      {"relative/data", "/home/player/.local/share/spinforge/prefs.sqlite3"},  // not absolute: ignored
      {"", "/home/player/.local/share/spinforge/prefs.sqlite3"},
      {std::nullopt, "/home/player/.local/share/spinforge/prefs.sqlite3"},
  };
  // HOME stays fixed for the whole loop, while the XDG_DATA_HOME guard is created and undone in
  // every iteration, so no case sees the previous one's value.
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    // Normalizing both removes doubled slashes, so a trailing slash in the variable makes no
    // difference to the comparison.
    EXPECT_EQ(PreferenceStore::DefaultPath().lexically_normal(), fs::path(c.expected))
        << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)");
  }
}

TEST(PreferenceStoreDefaultPath, WithoutHomeUsesTheUserDatabase) {
  ScopedEnv home("HOME", std::nullopt);
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  fs::path path = PreferenceStore::DefaultPath();
  // The home folder depends on the account running the tests, so only the file name and the fixed
  // middle part of the path are checked.
  EXPECT_EQ(path.filename(), "prefs.sqlite3");
  EXPECT_TRUE(Contains(path.string(), ".local/share/spinforge/")) << path;
}

}  // namespace
