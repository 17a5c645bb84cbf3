#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// The open connection and the statements Flush() needs, prepared once at open.
struct detail::PreferenceDatabase {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  PreferenceDatabase() = default;
  PreferenceDatabase(const PreferenceDatabase&) = delete;
  PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;
  ~PreferenceDatabase() {
    for (sqlite3_stmt* statement : {begin, commit, rollback, upsert, remove, removeAll}) {
      sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
  }
};

namespace {

// The table this store reads and writes. The shape check at open insists on exactly this.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// Opening may wait for another process to finish writing; a frame's flush should not stall long.
// Real contention (a second copy of the game committing) lasts microseconds.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kFlushBusyTimeoutMs = 50;

// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

PreferenceStore* g_current = nullptr;

std::string Quoted(const fs::path& path) {
  // Built piece by piece: GCC 12 warns (-Wrestrict, wrongly) about "\"" + text + "\"".
  std::string text(1, '"');
  text += path.native();
  text += '"';
  return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// SQLite's message for the last failure, with the operating system's reason when the failure was
// the operating system's ("unable to open database file" alone does not say why).
std::string ErrorText(sqlite3* db) {
  if (!db) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  switch (sqlite3_errcode(db)) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      if (int systemError = sqlite3_system_errno(db))
        text += fmt::format(" ({})", std::strerror(systemError));
      break;
    default:
      break;
  }
  return text;
}

// What to do with a file that failed to open.
enum class Verdict {
  Ok,
  // Damaged: SQLite finds it corrupt or no database at all, the integrity check fails, or its
  // "prefs" has another shape. Only these are moved aside.
  MoveAside,
  // The file may well be healthy and the trouble lies elsewhere (a full disk, an I/O error, a lock
  // held too long, no memory, a file the system will not open): keep it untouched.
  Leave,
  ReadOnly,  // the file or its folder cannot be written here: keep it, and read what it holds
  Foreign,   // another program's database (tables, but no "prefs"): not ours to change or move
};

Verdict VerdictFor(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_OK:
      return Verdict::Ok;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Verdict::MoveAside;
    case SQLITE_READONLY:
      return Verdict::ReadOnly;
    default:
      return Verdict::Leave;
  }
}

// Runs a statement that yields at most one text value (a pragma). Returns the SQLite result code;
// `text` is the first column of the first row, empty when there is none.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
  text.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    if (value) text.assign(reinterpret_cast<const char*>(value), sqlite3_column_bytes(statement, 0));
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

// Text from a file (a key, SQLite's report) made fit for one log line: control characters escaped,
// long texts cut.
std::string Printable(std::string_view text, std::size_t limit = 300) {
  std::string result;
  for (char c : text.substr(0, limit)) {
    if (c == '\n') {
      result += "; ";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      result += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
    } else {
      result += c;
    }
  }
  if (text.size() > limit) result += "...";
  return result;
}

// SQLite reads any file it is given, and a -wal file next to it makes it rebuild the -shm index
// before it finds out; a file that does not start like a database is rejected untouched.
bool LooksLikeDatabase(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return true;  // missing or unreadable: SQLite will create it or say why not
  char header[16] = {};
  std::size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // An empty file is an empty database to SQLite.
  return read == 0 || (read == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The tables and views of the database (SQLite's own excepted), sorted, and whether one of them is
// "prefs". Returns the SQLite result code.
int ListTables(sqlite3* db, std::vector<std::string>& names, bool& hasPrefs) {
  names.clear();
  hasPrefs = false;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') "
                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                              -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(statement, 0);
    names.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    if (EqualsNoCase(names.back(), "prefs")) hasPrefs = true;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why a database with tables but no "prefs" is not a save file, naming a few of its tables.
std::string ForeignReason(const std::vector<std::string>& tables) {
  std::string listed;
  for (std::size_t i = 0; i < tables.size() && i < 3; ++i)
    listed += fmt::format("{}\"{}\"", i == 0 ? "" : ", ", Printable(tables[i], 40));
  if (tables.size() > 3) listed += fmt::format(" and {} more", tables.size() - 3);
  return fmt::format(
      "it is another program's database, not a save file (it has no \"prefs\" table but holds {}); "
      "it is left untouched",
      listed);
}

// Checks that an existing `prefs` is exactly the table kCreateTable makes. Returns an empty text
// when it is (or when there is no `prefs` yet: `exists` tells), else what is wrong.
std::string CheckShape(sqlite3* db, int& rc, bool& exists) {
  std::string type;
  rc = QueryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", type);
  if (rc != SQLITE_OK) return ErrorText(db);
  exists = !type.empty();
  if (!exists) return {};
  if (type != "table") return fmt::format("its \"prefs\" is a {}, not a table", type);

  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return ErrorText(db);
  // Columns of table_info: cid, name, type, notnull, dflt_value, pk.
  int columns = 0;
  bool keyOk = false;
  bool valueOk = false;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    ++columns;
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(statement, column);
      return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    std::string name = text(1);
    std::string declared = text(2);
    bool notNull = sqlite3_column_int(statement, 3) != 0;
    int primaryKey = sqlite3_column_int(statement, 5);
    if (EqualsNoCase(name, "key")) keyOk = EqualsNoCase(declared, "TEXT") && primaryKey == 1;
    if (EqualsNoCase(name, "value"))
      valueOk = EqualsNoCase(declared, "INTEGER") && notNull && primaryKey == 0;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return ErrorText(db);
  rc = SQLITE_OK;
  if (columns != 2 || !keyOk || !valueOk) {
    return "its \"prefs\" table is not prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
  }
  return {};
}

// What a row holds that the game cannot read, for the log: "'three' (text)".
std::string DescribeUnreadable(sqlite3_stmt* select, int column) {
  switch (sqlite3_column_type(select, column)) {
    case SQLITE_INTEGER:
      return fmt::format("{} (outside the 32-bit range)", sqlite3_column_int64(select, column));
    case SQLITE_FLOAT:
      return fmt::format("{} (not a whole number)", sqlite3_column_double(select, column));
    case SQLITE_TEXT: {
      std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                            sqlite3_column_bytes(select, column));
      return fmt::format("'{}' (text)", Printable(text, 40));
    }
    case SQLITE_BLOB:
      return fmt::format("a blob of {} bytes", sqlite3_column_bytes(select, column));
    default:
      return "NULL";
  }
}

struct OpenResult {
  Verdict verdict = Verdict::Ok;
  std::string reason;    // when not Ok
  int code = SQLITE_OK;  // SQLite's result code when SQLite failed
  std::unique_ptr<detail::PreferenceDatabase> database;
  std::map<std::string, int, std::less<>> values;
  // Rows the game cannot read: their text keys, and a few of them described for the log.
  std::vector<std::string> unreadableKeys;
  int unreadableRows = 0;
  std::vector<std::string> unreadableExamples;
};

// Readies a checked file for writing: WAL mode, the table. Returns the SQLite result code; `problem`
// is set when SQLite succeeded but the file system cannot give us WAL mode.
int SetUp(sqlite3* db, std::string& problem) {
  problem.clear();
  std::string mode;
  int rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return rc;
  // A file system without shared memory keeps the old mode; the file is not at fault.
  if (!EqualsNoCase(mode, "wal")) {
    problem = fmt::format("cannot use WAL mode here (journal mode stays {})", mode);
    return SQLITE_OK;
  }
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
}

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
}

// An SQLite URI for a file name that may hold '?', '#' or '%'.
std::string FileUri(const fs::path& path, const char* query) {
  std::string uri = "file:";
  for (char c : path.string()) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        std::strchr("/-._~", c)) {
      uri += c;
    } else {
      uri += fmt::format("%{:02X}", byte);
    }
  }
  return uri + "?" + query;
}

bool HasLog(const fs::path& path) {
  std::error_code ec;
  return fs::file_size(WithSuffix(path, "-wal"), ec) > 0 && !ec;
}

// How TryOpen reaches the file.
enum class Access {
  Write,  // read and write, with SQLite's locks and its -wal and -shm files
  // Read only. Without a -wal the main file is all there is, read as it stands (no -shm needed,
  // which a read-only folder could not hold); with one, SQLite reads it through its -shm index.
  Read,
  // Read only, through the -wal with the index kept in memory and without locks: for a log whose
  // -shm index cannot be made (a read-only folder, a full disk). Only as a last resort: another
  // process writing meanwhile would go unnoticed.
  ReadUnlocked,
};

// Whether the main file alone shows another program's tables and no "prefs". Read as it stands
// (no locks, no -wal or -shm), so a file that is not ours is left exactly as it was; empty when
// the file is ours or cannot be told (TryOpen then judges it).
std::vector<std::string> ForeignTables(const fs::path& path) {
  if (!LooksLikeDatabase(path)) return {};
  sqlite3* db = nullptr;
  std::string uri = FileUri(path, "immutable=1");
  std::vector<std::string> tables;
  bool hasPrefs = false;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
      ListTables(db, tables, hasPrefs) != SQLITE_OK || hasPrefs) {
    tables.clear();
  }
  sqlite3_close_v2(db);
  return tables;
}

// Opens the file, checks it and loads every row. Nothing is written to an existing file until it
// has passed the checks, so a file that is moved aside keeps the bytes it had. The read-only
// accesses keep no connection.
OpenResult TryOpen(const fs::path& path, Access access) {
  OpenResult result;
  auto database = std::make_unique<detail::PreferenceDatabase>();
  auto fail = [&](Verdict verdict, std::string reason) {
    result.verdict = verdict;
    result.reason = std::move(reason);
    return std::move(result);  // `database` closes the connection without a checkpoint
  };
  auto failWith = [&](int rc) {
    result.code = rc;
    return fail(VerdictFor(rc), ErrorText(database->db));
  };

  if (!LooksLikeDatabase(path)) return fail(Verdict::MoveAside, "file is not a database");

  const bool readOnly = access != Access::Write;
  int rc = SQLITE_OK;
  if (readOnly) {
    const char* query = access == Access::ReadUnlocked ? "mode=ro&vfs=unix-none"
                        : HasLog(path)                 ? "mode=ro"
                                                       : "immutable=1";
    std::string uri = FileUri(path, query);
    rc = sqlite3_open_v2(uri.c_str(), &database->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Exclusive locking before the first read keeps the log's index in memory: no -shm.
    if (rc == SQLITE_OK && access == Access::ReadUnlocked)
      rc = sqlite3_exec(database->db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  } else {
    rc = sqlite3_open_v2(path.c_str(), &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  if (rc != SQLITE_OK) return failWith(rc);
  // The last connection to close a WAL database copies the log into the main file; a file that
  // fails the checks must be moved aside untouched.
  sqlite3_db_config(database->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(database->db, kOpenBusyTimeoutMs);
  if (!readOnly && sqlite3_db_readonly(database->db, "main") == 1) {
    return fail(Verdict::ReadOnly, "the file is read-only");
  }

  std::string text;
  // Reading the header also tells a file that is not a database at all (SQLITE_NOTADB).
  // Three problems are enough to condemn the file and to keep the log line short.
  rc = QueryText(database->db, "PRAGMA integrity_check(3)", text);
  if (rc != SQLITE_OK) return failWith(rc);
  if (text != "ok") return fail(Verdict::MoveAside, "integrity check failed: " + Printable(text));

  bool hasTable = false;
  std::string shapeError = CheckShape(database->db, rc, hasTable);
  if (rc != SQLITE_OK) return failWith(rc);
  if (!shapeError.empty()) return fail(Verdict::MoveAside, shapeError);
  if (!hasTable) {
    // Tables of someone else's (the main file alone did not show them: they are in its log).
    std::vector<std::string> tables;
    rc = ListTables(database->db, tables, hasTable);
    if (rc != SQLITE_OK) return failWith(rc);
    if (!tables.empty()) return fail(Verdict::Foreign, ForeignReason(tables));
    if (readOnly) return result;
  }
  if (!readOnly) {
    rc = SetUp(database->db, text);
    if (rc != SQLITE_OK) return failWith(rc);
    if (!text.empty()) return fail(Verdict::Leave, text);
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(database->db, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return failWith(rc);
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    bool keyIsText = sqlite3_column_type(select, 0) == SQLITE_TEXT;
    std::string key;
    if (keyIsText) {
      key.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                 sqlite3_column_bytes(select, 0));
    }
    sqlite3_int64 value = sqlite3_column_int64(select, 1);
    bool valueIsInt =
        sqlite3_column_type(select, 1) == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX;
    if (keyIsText && valueIsInt) {
      result.values[std::move(key)] = static_cast<int>(value);
      continue;
    }
    constexpr std::size_t kExamples = 5;
    if (result.unreadableExamples.size() < kExamples) {
      result.unreadableExamples.push_back(
          keyIsText ? fmt::format("\"{}\" = {}", Printable(key, 80), DescribeUnreadable(select, 1))
                    : "a key that is not text");
    }
    ++result.unreadableRows;
    if (keyIsText) result.unreadableKeys.push_back(std::move(key));
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return failWith(rc);
  if (readOnly) return result;

  auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
    return Prepare(database->db, sql, statement);
  };
  if ((rc = prepare("BEGIN IMMEDIATE", &database->begin)) != SQLITE_OK ||
      (rc = prepare("COMMIT", &database->commit)) != SQLITE_OK ||
      (rc = prepare("ROLLBACK", &database->rollback)) != SQLITE_OK ||
      (rc = prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    &database->upsert)) != SQLITE_OK ||
      (rc = prepare("DELETE FROM prefs WHERE key = ?1", &database->remove)) != SQLITE_OK ||
      (rc = prepare("DELETE FROM prefs", &database->removeAll)) != SQLITE_OK) {
    return failWith(rc);
  }

  // Healthy: from now on a clean close folds the log back into the main file as usual.
  sqlite3_db_config(database->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(database->db, kFlushBusyTimeoutMs);
  result.database = std::move(database);
  return result;
}

// Reads what a file holds without writing anything (a file or folder we may not write, a disk
// that takes no more). A log that no -shm index can be made for is read without one, unless
// `locksHeld` says another process holds the file, whose writing an unlocked read would not see.
OpenResult TryRead(const fs::path& path, bool locksHeld) {
  OpenResult readable = TryOpen(path, Access::Read);
  if (readable.verdict == Verdict::Ok || readable.verdict == Verdict::MoveAside ||
      readable.verdict == Verdict::Foreign || locksHeld || !HasLog(path))
    return readable;
  OpenResult unlocked = TryOpen(path, Access::ReadUnlocked);
  return unlocked.verdict == Verdict::Ok ? std::move(unlocked) : std::move(readable);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames without ever replacing an existing file.
std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
    // This file system cannot promise it; the caller has already picked a name nobody uses.
#endif
  if (Exists(to)) return std::make_error_code(std::errc::file_exists);
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

struct MoveResult {
  fs::path target;
  std::string siblings;  // e.g. " (with its -wal and -shm files)"
  std::string error;     // empty when everything moved
};

// Moves the file and its SQLite siblings to "<file>.corrupt-<UTC time>", picking "-2", "-3", ...
// when that name is taken (two bad files within one second).
MoveResult MoveAside(const fs::path& path) {
  MoveResult result;
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  auto taken = [](const fs::path& candidate) {
    if (Exists(candidate)) return true;
    for (const char* suffix : kSiblingSuffixes) {
      if (Exists(WithSuffix(candidate, suffix))) return true;
    }
    return false;
  };
  result.target = base;
  for (int n = 2; taken(result.target); ++n) result.target = base + "-" + std::to_string(n);

  if (std::error_code ec = RenameNoReplace(path, result.target)) {
    result.error = "cannot rename it to " + Quoted(result.target) + ": " + ec.message();
    return result;
  }
  std::vector<std::string> moved;
  for (const char* suffix : kSiblingSuffixes) {
    fs::path sibling = WithSuffix(path, suffix);
    if (!Exists(sibling)) continue;
    // A leftover log next to the fresh file would be nonsense; not moving it is a failure too.
    if (std::error_code ec = RenameNoReplace(sibling, WithSuffix(result.target, suffix))) {
      result.error = "cannot move " + Quoted(sibling) + " aside: " + ec.message();
      return result;
    }
    moved.push_back(suffix);
  }
  if (!moved.empty()) {
    result.siblings = " (with its ";
    for (std::size_t i = 0; i < moved.size(); ++i) {
      if (i > 0) result.siblings += i + 1 == moved.size() ? " and " : ", ";
      result.siblings += moved[i];
    }
    result.siblings += moved.size() == 1 ? " file)" : " files)";
  }
  return result;
}

// Steps a prepared statement to completion and resets it for the next use.
int Run(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// "ignored 2 row(s) ... (\"CoinsAmount\" = 'lots' (text), ...)" for the rows the game cannot read.
void ReportUnreadable(const fs::path& path, const OpenResult& opened) {
  if (opened.unreadableRows == 0) return;
  std::string examples;
  for (const std::string& example : opened.unreadableExamples)
    examples += (examples.empty() ? "" : ", ") + example;
  const int unlisted = opened.unreadableRows - static_cast<int>(opened.unreadableExamples.size());
  if (unlisted > 0) examples += fmt::format(" and {} more", unlisted);
  Log::Warning(
      "Preference store {}: ignored {} row(s) whose key is not text or whose value is not a 32-bit "
      "integer ({}); they stay in the file as they are, and the game uses defaults for them until it "
      "stores values of its own",
      Quoted(path), opened.unreadableRows, examples);
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
  if (g_current == this) g_current = nullptr;
  if (m_database && HasPendingChanges()) {
    std::size_t count = m_pending.size() + (m_clearPending ? 1 : 0);
    if (!Flush()) {
      Log::Error("Preference store {}: {} unsaved change(s) lost at exit ({})", Quoted(m_path), count,
                 m_lastError);
    }
  }
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& path) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->m_path = path;
  auto memoryOnly = [&](const std::string& why) {
    store->m_lastError = why;
    Log::Error("Preference store {}: {}; keeping preferences in memory only, saves will not persist",
               Quoted(path), why);
    return std::move(store);
  };
  // The values of a file that is kept but cannot be written: the player's progress for this run.
  auto keepValues = [&](OpenResult& readable) {
    ReportUnreadable(path, readable);
    store->m_values = std::move(readable.values);
    return fmt::format("; its {} value(s) are loaded", store->m_values.size());
  };
  auto refuse = [&](const std::string& why) {
    store->m_foreignFile = true;
    return memoryOnly(why);
  };

  std::error_code ec;
  if (fs::path parent = path.parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) return memoryOnly(fmt::format("cannot create folder {} ({})", Quoted(parent), ec.message()));
  }
  fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // Not ours to move: a folder or device under this name was put there on purpose.
    return memoryOnly("it exists and is not a regular file");
  }

  bool created = !Exists(path);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (created) {
    // SQLite would report only its last attempt (a read-only open of a file that is not there).
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
      return memoryOnly(
          fmt::format("cannot create a file in folder {} ({})", Quoted(folder), std::strerror(errno)));
    }
  } else if (std::vector<std::string> tables = ForeignTables(path); !tables.empty()) {
    return refuse(ForeignReason(tables));
  }

  OpenResult opened = TryOpen(path, Access::Write);
  if (opened.verdict == Verdict::ReadOnly && access(folder.c_str(), W_OK | X_OK) != 0) {
    // SQLite only says "attempt to write a readonly database": it could not make its -wal/-shm.
    opened.reason = fmt::format("its folder {} is not writable ({})", Quoted(folder), std::strerror(errno));
  }
  if (opened.verdict == Verdict::ReadOnly || (opened.verdict == Verdict::Leave && !created)) {
    // Kept as it is, and read for this run if it can be.
    const std::string kept = opened.verdict == Verdict::Leave ? "; the file is kept as it is" : "";
    const int code = opened.code & 0xff;
    OpenResult readable = TryRead(path, code == SQLITE_BUSY || code == SQLITE_LOCKED);
    if (readable.verdict == Verdict::Ok) return memoryOnly(opened.reason + kept + keepValues(readable));
    if (readable.verdict == Verdict::Foreign) return refuse(readable.reason);
    if (readable.verdict != Verdict::MoveAside) return memoryOnly(opened.reason + kept);
    opened.verdict = Verdict::MoveAside;
    opened.reason = readable.reason;
  }
  if (opened.verdict == Verdict::Foreign) return refuse(opened.reason);
  if (opened.verdict == Verdict::Leave) return memoryOnly(opened.reason);
  if (opened.verdict == Verdict::MoveAside) {
    // Nothing there to move: the fresh file itself cannot be made (read-only folder, ...).
    if (!Exists(path)) return memoryOnly(opened.reason);
    MoveResult moved = MoveAside(path);
    if (!moved.error.empty()) return memoryOnly(opened.reason + ", and " + moved.error);
    Log::Warning(
        "Preference store {} is unusable ({}); moved it to {}{} and starting with defaults in a fresh file",
        Quoted(path), opened.reason, Quoted(moved.target), moved.siblings);
    opened = TryOpen(path, Access::Write);
    created = true;
    if (opened.verdict != Verdict::Ok)
      return memoryOnly(fmt::format("cannot create a fresh file ({})", opened.reason));
  }

  ReportUnreadable(path, opened);
  store->m_database = std::move(opened.database);
  store->m_values = std::move(opened.values);
  store->m_hasIgnoredRows = opened.unreadableRows > 0;
  for (std::string& key : opened.unreadableKeys) store->m_unreadable.emplace(std::move(key), std::nullopt);
  if (created) {
    Log::Info("Preference store {}: created", Quoted(path));
  } else {
    Log::Info("Preference store {}: {} value(s) loaded", Quoted(path), store->m_values.size());
  }
  return store;
}

fs::path PreferenceStore::DefaultPath() {
  const fs::path relative = fs::path("spinforge") / "prefs.sqlite3";
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / relative;
  }
  fs::path home;
  if (const char* variable = std::getenv("HOME"); variable && *variable) {
    home = variable;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    home = user->pw_dir;
  }
  // No home folder at all (a bare service account): the working folder is all that is left.
  return home / ".local" / "share" / relative;
}

PreferenceStore& PreferenceStore::Current() {
  if (g_current) return *g_current;
  static const std::unique_ptr<PreferenceStore> builtIn = InMemory();
  return *builtIn;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
  g_current = store;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = m_values.find(key);
  if (it != m_values.end()) return it->second;
  // Remembered so that writing this default back is known for what it is (see SetInt).
  if (auto unreadable = m_unreadable.find(key); unreadable != m_unreadable.end())
    unreadable->second = defaultValue;
  return defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  auto it = m_values.find(key);
  if (it != m_values.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    m_values.emplace(std::string(key), value);
  }
  if (auto unreadable = m_unreadable.find(key); unreadable != m_unreadable.end()) {
    // The game storing the default it was given for a row it could not read (as a binding does
    // when it starts) is no change of its own: the row stays until the game stores another value.
    if (unreadable->second == value) return;
    m_unreadable.erase(unreadable);
  }
  if (m_database) m_pending.insert_or_assign(std::string(key), value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return m_values.find(key) != m_values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = m_values.find(key);
  auto unreadable = m_unreadable.find(key);
  if (it == m_values.end() && unreadable == m_unreadable.end()) return;
  if (it != m_values.end()) m_values.erase(it);
  if (unreadable != m_unreadable.end()) m_unreadable.erase(unreadable);
  if (m_database) m_pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  bool fileMayHoldRows = !m_values.empty() || !m_pending.empty() || m_hasIgnoredRows;
  m_values.clear();
  m_pending.clear();
  m_unreadable.clear();
  if (m_database && fileMayHoldRows) m_clearPending = true;
}

bool PreferenceStore::HasPendingChanges() const {
  return m_clearPending || !m_pending.empty();
}

bool PreferenceStore::Flush() {
  if (!m_database || !HasPendingChanges()) return true;
  detail::PreferenceDatabase& d = *m_database;

  int rc = Run(d.begin);
  if (rc == SQLITE_OK && m_clearPending) rc = Run(d.removeAll);
  for (auto it = m_pending.begin(); rc == SQLITE_OK && it != m_pending.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* statement = value ? d.upsert : d.remove;
    rc = BindKey(statement, key);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(statement, 2, *value);
    if (rc == SQLITE_OK) rc = Run(statement);
  }
  if (rc == SQLITE_OK) rc = Run(d.commit);

  if (rc != SQLITE_OK) {
    std::string error = ErrorText(d.db);
    if (!sqlite3_get_autocommit(d.db)) Run(d.rollback);
    // Once per run of failures: at one flush per frame the same line would bury the log.
    if (!m_flushFailing || error != m_lastError) {
      Log::Error(
          "Preference store {}: cannot save {} change(s) ({}); keeping them in memory and trying again on "
          "the next flush",
          Quoted(m_path), m_pending.size() + (m_clearPending ? 1 : 0), error);
    }
    m_flushFailing = true;
    m_lastError = std::move(error);
    return false;
  }

  if (m_clearPending) m_hasIgnoredRows = false;
  m_pending.clear();
  m_clearPending = false;
  if (m_flushFailing) {
    Log::Info("Preference store {}: saving works again", Quoted(m_path));
    m_flushFailing = false;
  }
  m_lastError.clear();
  return true;
}

}  // namespace engine
