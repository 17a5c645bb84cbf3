// The preference store when things go wrong: a game killed in the middle of saving, files that are
// damaged (moved aside, never overwritten), files that are healthy but cannot be written or are
// another program's (kept untouched), rows another tool wrote, a disk that is full or fails, and
// places where no file can be kept at all.

#include "engine/prefs/PreferenceStore.h"

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FaultyDisk.h"
#include "PrefsTestSupport.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
using namespace prefs_test;

class PreferenceStoreRecoveryTest : public testing::Test {
 protected:
  void SetUp() override { Log::ClearCaptured(); }

  TempFolder folder;
  fs::path file = folder / "prefs.sqlite3";
};

// A healthy store big enough to span several pages, closed cleanly (everything in the main file).
void WriteHealthyStore(const fs::path& path, int keys) {
  auto store = PreferenceStore::Open(path);
  for (int i = 0; i < keys; ++i)
    store->SetInt("a-fairly-long-key-name-to-fill-pages-" + std::to_string(i), i);
}

// A store whose game was killed right after saving CoinsAmount = `coins`: the newest values are in
// the -wal (with its -shm index), not yet in the main file.
void WriteStoreKilledAfterSaving(const fs::path& path, int coins) {
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PreferenceStore::Open(path);
    store->SetInt("CoinsAmount", coins);
    _exit(store->Flush() ? 0 : 1);  // no destructor: nothing is folded back into the main file
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_GT(fs::file_size(WithSuffix(path, "-wal")), 0u);
}

// The bytes of a file, or "(none)" when there is no such file.
std::string BytesOrNone(const fs::path& path) {
  return fs::exists(path) ? ReadBytes(path) : std::string("(none)");
}

// --- killed while saving ------------------------------------------------------------------------

// Keys the child writes each "frame", all with the same value: a flush written only in part would
// leave them different.
constexpr int kSlots = 32;

// Child: opens the store and saves Counter = i and every slot = i once per "frame", reporting each
// i whose flush returned through the pipe. Never returns.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int first, int reportFd) {
  auto store = PreferenceStore::Open(file);
  if (!store->persistent()) _exit(3);
  for (int i = first;; ++i) {
    store->SetInt("Counter", i);
    for (int slot = 0; slot < kSlots; ++slot) store->SetInt("Slot" + std::to_string(slot), i);
    if (!store->Flush()) _exit(4);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
  }
}

TEST_F(PreferenceStoreRecoveryTest, KilledWhileSavingKeepsEverythingFlushed) {
  int expectedNext = 1;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveUntilKilled(file, expectedNext, fds[1]);
    }
    close(fds[1]);

    // Let it save a few hundred frames, then kill it without warning, wherever it is.
    int lastReported = 0;
    int reports = 0;
    bool killed = false;
    const int killAfter = 150 + 100 * round;
    for (;;) {
      pollfd readable{fds[0], POLLIN, 0};
      if (poll(&readable, 1, 10000) <= 0) break;  // a child that hangs fails below
      int value = 0;
      ssize_t n = read(fds[0], &value, sizeof value);
      if (n != static_cast<ssize_t>(sizeof value)) break;  // end of pipe: the child is gone
      lastReported = value;
      if (++reports == killAfter && !killed) {
        kill(child, SIGKILL);
        killed = true;
      }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(killed) << "the child stopped on its own, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_GE(lastReported, expectedNext);

    // Intact to SQLite itself, before the store touches it...
    {
      RawDatabase raw(file);
      EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
    }
    // ...and to the store: nothing moved aside, nothing complained, every reported save present.
    Log::ClearCaptured();
    auto store = PreferenceStore::Open(file);
    ASSERT_TRUE(store->persistent()) << store->lastError();
    EXPECT_TRUE(LoggedLines().empty());
    EXPECT_TRUE(CorruptFiles(file).empty());
    int counter = store->GetInt("Counter", -1);
    // The flush after the last report may have committed just before the kill.
    EXPECT_TRUE(counter == lastReported || counter == lastReported + 1)
        << "stored " << counter << ", last reported " << lastReported;
    for (int slot = 0; slot < kSlots; ++slot) {
      EXPECT_EQ(store->GetInt("Slot" + std::to_string(slot), -1), counter)
          << "slot " << slot << ": a flush was written only in part";
    }
    expectedNext = counter + 1;
  }
}

// --- unusable files are moved aside ---------------------------------------------------------------

struct UnusableCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;  // part of the log line that says what is wrong
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const UnusableCase& c, std::ostream* os) {
  *os << c.name;
}

class PreferenceStoreUnusableFileTest : public PreferenceStoreRecoveryTest,
                                        public testing::WithParamInterface<UnusableCase> {};

void WriteGarbage(const fs::path& path) {
  std::string bytes = "This is not an SQLite database. ";
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
  WriteBytes(path, bytes);
}

void MakeWithSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

const UnusableCase kUnusableCases[] = {
    {"Garbage", [](const fs::path& path) { WriteGarbage(path); }, "file is not a database"},
    {"WrongColumns",
     [](const fs::path& path) {
       MakeWithSql(
           path, "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('CoinsAmount', 1.5);");
     },
     "is not prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
    {"ValueNotInteger",
     [](const fs::path& path) {
       MakeWithSql(path,
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                   "INSERT INTO prefs VALUES('CoinsAmount', '9');");
     },
     "is not prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"},
    {"PrefsIsAView",
     [](const fs::path& path) {
       MakeWithSql(path,
                   "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                   "INSERT INTO t VALUES('CoinsAmount', 9); CREATE VIEW prefs AS SELECT * FROM t;");
     },
     "is a view, not a table"},
    {"DamagedPage",
     [](const fs::path& path) {
       WriteHealthyStore(path, 400);
       std::string bytes = ReadBytes(path);
       ASSERT_GT(bytes.size(), 3 * 4096u);
       for (int i = 0; i < 12; ++i) bytes[4096 + i] = '\xee';  // page 2's header: the table's root
       WriteBytes(path, bytes);
     },
     "integrity check failed: "},
    {"Truncated",
     [](const fs::path& path) {
       WriteHealthyStore(path, 400);
       std::string bytes = ReadBytes(path);
       ASSERT_GT(bytes.size(), 4 * 4096u);
       WriteBytes(path, bytes.substr(0, 3 * 4096));
     },
     "malformed"},
};

TEST_P(PreferenceStoreUnusableFileTest, IsMovedAsideAndTheGameStartsWithDefaults) {
  GetParam().make(file);
  if (HasFatalFailure()) return;
  const std::string original = ReadBytes(file);
  Log::ClearCaptured();

  auto store = PreferenceStore::Open(file);

  ASSERT_TRUE(store->persistent()) << store->lastError();
  EXPECT_FALSE(store->HasKey("CoinsAmount"));
  EXPECT_FALSE(store->HasKey("a-fairly-long-key-name-to-fill-pages-0"));
  EXPECT_EQ(store->GetInt("CoinsAmount", 0), 0);

  auto moved = CorruptFiles(file);
  ASSERT_EQ(moved.size(), 1u) << testing::PrintToString(folder.Entries());
  EXPECT_EQ(ReadBytes(moved[0]), original) << "the moved file must keep its bytes";
  // "<file>.corrupt-20261223T054512Z": a UTC time stamp.
  std::string stamp = moved[0].filename().string().substr(file.filename().string().size() + 9);
  EXPECT_EQ(stamp.size(), 16u) << stamp;
  EXPECT_EQ(stamp[8], 'T') << stamp;
  EXPECT_EQ(stamp.back(), 'Z') << stamp;

  auto lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_TRUE(Contains(lines[0], "\"" + file.string() + "\"")) << lines[0];
  EXPECT_TRUE(Contains(lines[0], "\"" + moved[0].string() + "\"")) << lines[0];
  EXPECT_TRUE(Contains(lines[0], GetParam().reason)) << lines[0];

  // A fresh, working file now sits at the original path.
  store->SetInt("CoinsAmount", 3);
  ASSERT_TRUE(store->Flush()) << store->lastError();
  store.reset();
  EXPECT_EQ(RawDatabase(file).Rows(), (std::map<std::string, std::int64_t>{{"CoinsAmount", 3}}));
  EXPECT_EQ(PreferenceStore::Open(file)->GetInt("CoinsAmount"), 3);
  EXPECT_EQ(CorruptFiles(file).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreUnusableFileTest, testing::ValuesIn(kUnusableCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PreferenceStoreRecoveryTest, SiblingFilesMoveWithTheDatabase) {
  WriteGarbage(file);
  const fs::path wal = WithSuffix(file, "-wal");
  const fs::path shm = WithSuffix(file, "-shm");
  WriteBytes(wal, "not a log");
  WriteBytes(shm, std::string(32768, '\x01'));

  auto store = PreferenceStore::Open(file);
  ASSERT_TRUE(store->persistent());
  auto moved = CorruptFiles(file);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadBytes(WithSuffix(moved[0], "-wal")), "not a log");
  EXPECT_EQ(ReadBytes(WithSuffix(moved[0], "-shm")), std::string(32768, '\x01'));
  auto lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Contains(lines[0], "-wal and -shm")) << lines[0];
}

TEST_F(PreferenceStoreRecoveryTest, MovedAsideFilesAreNeverOverwritten) {
  // Two bad files within the same second must not share one name.
  WriteGarbage(file);
  PreferenceStore::Open(file).reset();
  WriteBytes(file, "second bad file, different bytes");
  PreferenceStore::Open(file).reset();

  auto moved = CorruptFiles(file);
  ASSERT_EQ(moved.size(), 2u) << testing::PrintToString(folder.Entries());
  std::string first = ReadBytes(moved[0]);
  std::string second = ReadBytes(moved[1]);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == "second bad file, different bytes" || second == "second bad file, different bytes");
}

TEST_F(PreferenceStoreRecoveryTest, RowsThatAreNotIntegersAreIgnoredWithOneWarning) {
  MakeWithSql(file,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
              "INSERT INTO prefs VALUES('CoinsAmount', 40), ('CurrentLevel', 'three'), ('Huge', 1 << 40),"
              "  ('Fraction', 2.5), (x'00ff', 1);");

  auto store = PreferenceStore::Open(file);
  ASSERT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("CoinsAmount"), 40);
  EXPECT_FALSE(store->HasKey("CurrentLevel"));
  EXPECT_EQ(store->GetInt("Huge", -1), -1);
  EXPECT_FALSE(store->HasKey("Fraction"));
  auto lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_TRUE(Contains(lines[0], "ignored 4 row(s)")) << lines[0];
  EXPECT_TRUE(CorruptFiles(file).empty());

  // Setting such a key replaces its row; deleting everything removes the rest.
  store->SetInt("CurrentLevel", 3);
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(RawDatabase(file).Text("SELECT value FROM prefs WHERE key = 'CurrentLevel'"), "3");
  store->DeleteAll();
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(RawDatabase(file).Text("SELECT count(*) FROM prefs"), "0");
}

// Each unreadable row named with what it holds; the game's default stored back leaves the row as it
// is, a value of the game's own replaces that row only.
TEST_F(PreferenceStoreRecoveryTest, UnreadableRowsStayInTheFileUntilTheGameStoresAValueOfItsOwn) {
  MakeWithSql(file,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
              "INSERT INTO prefs VALUES('CurrentLevel', 3), ('CoinsAmount', 'lots'), ('SizeLevel', 1 << 40),"
              "  ('Fraction', 2.5), ('Blob', x'0102'), ('Negative', -7);");
  auto fileRows = [&] {
    std::map<std::string, std::string> rows;
    for (const auto& row : RawDatabase(file).Query("SELECT key, quote(value) FROM prefs"))
      rows[row[0]] = row[1];
    return rows;
  };
  const auto original = fileRows();

  auto store = PreferenceStore::Open(file);
  ASSERT_TRUE(store->persistent());
  auto lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  for (const char* named : {"ignored 4 row(s)", "\"CoinsAmount\" = 'lots' (text)",
                            "\"SizeLevel\" = 1099511627776 (outside the 32-bit range)",
                            "\"Fraction\" = 2.5 (not a whole number)", "\"Blob\" = a blob of 2 bytes"})
    EXPECT_TRUE(Contains(lines[0], named)) << named << " in " << lines[0];
  // A negative value is a 32-bit integer: whether a key may hold one is the game's to judge.
  EXPECT_EQ(store->GetInt("Negative"), -7);

  // Bindings start by reading their value and storing it back: for these rows, the default.
  for (const char* key : {"CoinsAmount", "SizeLevel", "Fraction", "Blob"}) {
    store->SetInt(key, store->GetInt(key, 0));
    EXPECT_EQ(store->GetInt(key, 9), 0) << key;
  }
  EXPECT_FALSE(store->HasPendingChanges());
  ASSERT_TRUE(store->Flush());
  EXPECT_EQ(fileRows(), original) << "storing back the default it was given is no change";

  // A value of the game's own replaces its row, and only that one; deleting a key removes its row.
  store->SetInt("CoinsAmount", 5);
  store->DeleteKey("Fraction");
  ASSERT_TRUE(store->Flush());
  auto expected = original;
  expected["CoinsAmount"] = "5";
  expected.erase("Fraction");
  EXPECT_EQ(fileRows(), expected);
  store.reset();

  Log::ClearCaptured();
  store = PreferenceStore::Open(file);
  EXPECT_EQ(store->GetInt("CoinsAmount"), 5);
  lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_TRUE(Contains(lines[0], "ignored 2 row(s)")) << lines[0];
}

// --- another program's database ------------------------------------------------------------------

struct ForeignCase {
  const char* name;
  const char* journalMode;
};
void PrintTo(const ForeignCase& c, std::ostream* os) {
  *os << c.name;
}

class PreferenceStoreForeignFileTest : public PreferenceStoreRecoveryTest,
                                       public testing::WithParamInterface<ForeignCase> {};

TEST_P(PreferenceStoreForeignFileTest, IsRefusedAndLeftExactlyAsItWas) {
  MakeWithSql(file,
              (std::string("PRAGMA journal_mode=") + GetParam().journalMode +
               "; CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ada', '1');"
               "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);")
                  .c_str());
  const auto entriesBefore = folder.Entries();
  const std::string bytesBefore = ReadBytes(file);

  auto store = PreferenceStore::Open(file);

  EXPECT_FALSE(store->persistent());
  EXPECT_TRUE(store->foreignFile());
  auto lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_TRUE(Contains(lines[0], "\"" + file.string() + "\"")) << lines[0];
  EXPECT_TRUE(Contains(lines[0], "another program's database")) << lines[0];
  EXPECT_TRUE(Contains(lines[0], "\"contacts\", \"settings\"")) << lines[0];
  store->SetInt("CoinsAmount", 3);
  EXPECT_TRUE(store->Flush());
  store.reset();

  EXPECT_EQ(folder.Entries(), entriesBefore);
  EXPECT_EQ(ReadBytes(file), bytesBefore);
  EXPECT_TRUE(CorruptFiles(file).empty());
}

const ForeignCase kForeignCases[] = {{"RollbackJournal", "DELETE"}, {"WriteAheadLog", "WAL"}};
INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreForeignFileTest, testing::ValuesIn(kForeignCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PreferenceStoreRecoveryTest, AnEmptyDatabaseBecomesTheSaveFile) {
  MakeWithSql(file, "PRAGMA user_version = 1;");
  auto store = PreferenceStore::Open(file);
  EXPECT_TRUE(store->persistent()) << store->lastError();
  EXPECT_FALSE(store->foreignFile());
}

// --- a disk that is full or fails at start-up -----------------------------------------------------

struct DiskFaultCase {
  const char* name;
  std::function<void(const fs::path&)> make;  // a healthy save
  FaultyDisk::Fault fault;
  int loadedCoins;     // what the store reads for this run, -1 for nothing
  const char* reason;  // part of the error line
};
void PrintTo(const DiskFaultCase& c, std::ostream* os) {
  *os << c.name;
}

class PreferenceStoreDiskFaultTest : public PreferenceStoreRecoveryTest,
                                     public testing::WithParamInterface<DiskFaultCase> {};

const DiskFaultCase kDiskFaultCases[] = {
    {"FullDisk", [](const fs::path& path) { PreferenceStore::Open(path)->SetInt("CoinsAmount", 41); },
     FaultyDisk::Fault::IndexCannotGrow, 41, "disk I/O error (No space left on device)"},
    {"FullDiskWithAnUnfoldedLog",
     [](const fs::path& path) {
       PreferenceStore::Open(path)->SetInt("CoinsAmount", 41);
       WriteStoreKilledAfterSaving(path, 42);
     },
     FaultyDisk::Fault::IndexCannotGrow, 42, "disk I/O error (No space left on device)"},
    // Written by another tool in the default journal mode: switching to WAL needs a write.
    {"FullDiskAndARollbackJournalSave",
     [](const fs::path& path) {
       MakeWithSql(path,
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                   "INSERT INTO prefs VALUES('CoinsAmount', 41);");
     },
     FaultyDisk::Fault::WritesFail, 41, "database or disk is full"},
    {"ReadsFail", [](const fs::path& path) { PreferenceStore::Open(path)->SetInt("CoinsAmount", 41); },
     FaultyDisk::Fault::ReadsFail, -1, "disk I/O error (Input/output error)"},
};

TEST_P(PreferenceStoreDiskFaultTest, KeepsTheSaveUntouchedAndRunsFromMemory) {
  GetParam().make(file);
  if (HasFatalFailure()) return;
  const std::string bytesBefore = ReadBytes(file);
  const std::string logBefore = BytesOrNone(WithSuffix(file, "-wal"));
  FaultyDisk disk;
  disk.Fail(GetParam().fault);
  Log::ClearCaptured();

  auto store = PreferenceStore::Open(file);

  EXPECT_GT(disk.failures(), 0) << "the store never met the fault";
  EXPECT_FALSE(store->persistent());
  auto lines = LoggedLines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);
  EXPECT_TRUE(Contains(lines[0], "\"" + file.string() + "\"")) << lines[0];
  EXPECT_TRUE(Contains(lines[0], GetParam().reason)) << lines[0];
  EXPECT_TRUE(Contains(lines[0], "the file is kept as it is")) << lines[0];
  EXPECT_TRUE(Contains(lines[0], "saves will not persist")) << lines[0];
  EXPECT_EQ(store->GetInt("CoinsAmount", -1), GetParam().loadedCoins);
  store->SetInt("CoinsAmount", 7);
  EXPECT_TRUE(store->Flush());
  store.reset();

  disk.Fail(FaultyDisk::Fault::None);
  EXPECT_TRUE(CorruptFiles(file).empty()) << testing::PrintToString(folder.Entries());
  EXPECT_EQ(ReadBytes(file), bytesBefore);
  // SQLite may leave an empty -wal behind where there was none; it holds nothing.
  const std::string logAfter = BytesOrNone(WithSuffix(file, "-wal"));
  EXPECT_TRUE(logAfter == logBefore || (logBefore == "(none)" && logAfter.empty()));
  // Once the disk works again, so does the save, with the progress it had.
  Log::ClearCaptured();
  store = PreferenceStore::Open(file);
  EXPECT_TRUE(store->persistent()) << store->lastError();
  EXPECT_EQ(store->GetInt("CoinsAmount"), GetParam().loadedCoins == -1 ? 41 : GetParam().loadedCoins);
  EXPECT_TRUE(LoggedLines().empty()) << testing::PrintToString(LoggedLines());
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreDiskFaultTest, testing::ValuesIn(kDiskFaultCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// --- nowhere to keep a file -----------------------------------------------------------------------

struct UnwritableCase {
  const char* name;
  std::function<fs::path(const TempFolder&)> make;  // returns the path to open
  int loadedCoins;  // "CoinsAmount" of a healthy store that can be read but not written, else -1
  const char* reason;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) {
  *os << c.name;
}

// Whether this user can write `path` (a file) or create files in it (a folder) despite its mode:
// permissions do not stop a privileged user.
bool CanWrite(const fs::path& path) {
  if (fs::is_directory(path)) {
    fs::path probe = path / "write-probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    close(fd);
    fs::remove(probe);
    return true;
  }
  int fd = open(path.c_str(), O_WRONLY);  // no O_TRUNC: the bytes stay as they are
  if (fd < 0) return false;
  close(fd);
  return true;
}

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

class PreferenceStoreUnwritableTest : public PreferenceStoreRecoveryTest,
                                      public testing::WithParamInterface<UnwritableCase> {};

const UnwritableCase kUnwritableCases[] = {
    {"ParentIsAFile",
     [](const TempFolder& folder) {
       WriteBytes(folder / "not-a-folder", "x");
       return folder / "not-a-folder" / "spinforge" / "prefs.sqlite3";
     },
     -1, "cannot create folder"},
    {"PathIsAFolder",
     [](const TempFolder& folder) {
       fs::create_directories(folder / "prefs.sqlite3");
       return folder / "prefs.sqlite3";
     },
     -1, "not a regular file"},
    {"ReadOnlyFolder",
     [](const TempFolder& folder) {
       fs::create_directories(folder / "locked");
       MakeReadOnly(folder / "locked");
       return folder / "locked" / "prefs.sqlite3";
     },
     -1, "cannot create a file in folder"},
    {"ReadOnlyFolderWithGarbage",
     [](const TempFolder& folder) {
       fs::create_directories(folder / "locked");
       WriteBytes(folder / "locked" / "prefs.sqlite3", "garbage that cannot be moved aside");
       MakeReadOnly(folder / "locked");
       return folder / "locked" / "prefs.sqlite3";
     },
     -1, "cannot rename it"},
    {"ReadOnlyFolderWithAStore",
     [](const TempFolder& folder) {
       fs::path path = folder / "locked" / "prefs.sqlite3";
       PreferenceStore::Open(path)->SetInt("CoinsAmount", 41);
       MakeReadOnly(folder / "locked");
       return path;
     },
     41, "is not writable"},
    // The game was killed after its last save: the newest value is only in the -wal.
    {"ReadOnlyFolderWithAnUnfoldedLog",
     [](const TempFolder& folder) {
       fs::path path = folder / "locked" / "prefs.sqlite3";
       PreferenceStore::Open(path)->SetInt("CoinsAmount", 41);
       WriteStoreKilledAfterSaving(path, 43);
       MakeReadOnly(folder / "locked");
       return path;
     },
     43, "is not writable"},
    // As above, with the -shm index lost (a copy of the save, a cleaner): none can be made here.
    {"ReadOnlyFolderWithAnUnfoldedLogAndNoIndex",
     [](const TempFolder& folder) {
       fs::path path = folder / "locked" / "prefs.sqlite3";
       PreferenceStore::Open(path)->SetInt("CoinsAmount", 41);
       WriteStoreKilledAfterSaving(path, 43);
       fs::remove(WithSuffix(path, "-shm"));
       MakeReadOnly(folder / "locked");
       return path;
     },
     43, "is not writable"},
    {"ReadOnlyStoreFile",
     [](const TempFolder& folder) {
       fs::path path = folder / "prefs.sqlite3";
       PreferenceStore::Open(path)->SetInt("CoinsAmount", 42);
       MakeReadOnly(path);
       return path;
     },
     42, "the file is read-only"},
};

TEST_P(PreferenceStoreUnwritableTest, FallsBackToMemoryWithOneErrorLine) {
  const fs::path path = GetParam().make(folder);
  if (HasFatalFailure()) return;
  AsUnprivilegedUser(folder.path(), [&] {
    if (Contains(GetParam().name, "ReadOnly")) {
      const fs::path locked = Contains(GetParam().name, "Folder") ? path.parent_path() : path;
      if (CanWrite(locked)) GTEST_SKIP() << "this user can write " << locked << " despite its permissions";
    }
    const auto entriesBefore = folder.Entries();
    const std::string bytesBefore = fs::is_regular_file(path) ? ReadBytes(path) : std::string();
    const std::string logBefore = BytesOrNone(WithSuffix(path, "-wal"));
    Log::ClearCaptured();

    auto store = PreferenceStore::Open(path);

    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->path(), path);
    EXPECT_FALSE(store->lastError().empty());
    auto lines = LoggedLines();
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(Log::Captured().back().level, LogLevel::Error);
    EXPECT_TRUE(Contains(lines[0], "saves will not persist")) << lines[0];
    EXPECT_TRUE(Contains(lines[0], path.string())) << lines[0];
    EXPECT_TRUE(Contains(lines[0], store->lastError())) << lines[0];
    EXPECT_TRUE(Contains(lines[0], GetParam().reason)) << lines[0];
    // What a readable store holds is still the player's progress for this session.
    EXPECT_EQ(store->GetInt("CoinsAmount", -1), GetParam().loadedCoins);

    // The game still runs on memory.
    store->SetInt("CoinsAmount", 8);
    EXPECT_EQ(store->GetInt("CoinsAmount"), 8);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    store.reset();
    EXPECT_EQ(folder.Entries(), entriesBefore) << "nothing is created, moved or removed";
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadBytes(path), bytesBefore);
      EXPECT_EQ(BytesOrNone(WithSuffix(path, "-wal")), logBefore);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferenceStoreUnwritableTest, testing::ValuesIn(kUnwritableCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
