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
        text += std::string(" (") + std::strerror(systemError) + ")";
      break;
    default:
      break;
  }
  return text;
}

// What to do with a file that failed to open.
enum class Verdict {
  Ok,
  MoveAside,  // the file itself is bad (damaged, not a database, wrong shape, cannot be opened)
  Leave,      // the file may well be fine and the trouble is passing (locked, disk full): keep it
  ReadOnly,   // the file or its folder cannot be written here: keep it, and read what it holds
};

Verdict VerdictFor(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_OK:
      return Verdict::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return Verdict::Leave;
    case SQLITE_READONLY:
      return Verdict::ReadOnly;
    default:
      return Verdict::MoveAside;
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
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      result += escaped;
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

// Checks that an existing `prefs` is exactly the table kCreateTable makes. Returns an empty text
// when it is (or when there is no `prefs` yet: `exists` tells), else what is wrong.
std::string CheckShape(sqlite3* db, int& rc, bool& exists) {
  std::string type;
  rc = QueryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", type);
  if (rc != SQLITE_OK) return ErrorText(db);
  exists = !type.empty();
  if (!exists) return {};
  if (type != "table") return "its \"prefs\" is a " + type + ", not a table";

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

struct OpenResult {
  Verdict verdict = Verdict::Ok;
  std::string reason;  // when not Ok
  std::unique_ptr<detail::PreferenceDatabase> database;
  std::map<std::string, int, std::less<>> values;
  int ignoredRows = 0;
  std::string ignoredExample;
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
    problem = "cannot use WAL mode here (journal mode stays " + mode + ")";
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
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri + "?" + query;
}

// Opens the file, checks it and loads every row. Nothing is written to an existing file until it
// has passed the checks, so a file that is moved aside keeps the bytes it had.
// With `readOnly` it only reads (a file or folder we may not write) and keeps no connection.
OpenResult TryOpen(const fs::path& path, bool readOnly = false) {
  OpenResult result;
  auto database = std::make_unique<detail::PreferenceDatabase>();
  auto fail = [&](Verdict verdict, std::string reason) {
    result.verdict = verdict;
    result.reason = std::move(reason);
    return std::move(result);  // `database` closes the connection without a checkpoint
  };
  auto failWith = [&](int rc) { return fail(VerdictFor(rc), ErrorText(database->db)); };

  if (!LooksLikeDatabase(path)) return fail(Verdict::MoveAside, "file is not a database");

  int rc = SQLITE_OK;
  if (readOnly) {
    // A clean exit leaves no -wal; then nothing needs the -shm index, which a read-only folder
    // could not hold. With a -wal the newest values are in it, and SQLite must read it.
    std::error_code ec;
    bool hasLog = fs::file_size(WithSuffix(path, "-wal"), ec) > 0 && !ec;
    std::string uri = FileUri(path, hasLog ? "mode=ro" : "immutable=1");
    rc = sqlite3_open_v2(uri.c_str(), &database->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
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
  if (readOnly && !hasTable) return result;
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
    } else {
      if (result.ignoredRows++ == 0)
        result.ignoredExample = keyIsText ? "\"" + Printable(key, 80) + "\"" : "a key that is not text";
    }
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

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
  if (g_current == this) g_current = nullptr;
  if (m_database && HasPendingChanges()) {
    std::size_t count = m_pending.size() + (m_clearPending ? 1 : 0);
    if (!Flush()) {
      Log::Error("Preference store " + Quoted(m_path) + ": " + std::to_string(count) +
                 " unsaved change(s) lost at exit (" + m_lastError + ")");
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
    Log::Error("Preference store " + Quoted(path) + ": " + why +
               "; keeping preferences in memory only, saves will not persist");
    return std::move(store);
  };

  std::error_code ec;
  if (fs::path parent = path.parent_path(); !parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) return memoryOnly("cannot create folder " + Quoted(parent) + " (" + ec.message() + ")");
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
      return memoryOnly("cannot create a file in folder " + Quoted(folder) + " (" + std::strerror(errno) +
                        ")");
    }
  }
  OpenResult opened = TryOpen(path);
  if (opened.verdict == Verdict::ReadOnly) {
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
      // SQLite only says "attempt to write a readonly database": it could not make its -wal/-shm.
      opened.reason = "its folder " + Quoted(folder) + " is not writable (" + std::strerror(errno) + ")";
    }
    // Healthy but not ours to write: the player keeps the progress it holds for this session.
    OpenResult readable = TryOpen(path, /*readOnly=*/true);
    if (readable.verdict == Verdict::Ok) {
      store->m_values = std::move(readable.values);
      return memoryOnly(opened.reason + "; its " + std::to_string(store->m_values.size()) +
                        " value(s) are loaded");
    }
    if (readable.verdict != Verdict::MoveAside) return memoryOnly(opened.reason);
    opened.verdict = Verdict::MoveAside;
    opened.reason = readable.reason;
  }
  if (opened.verdict == Verdict::Leave) return memoryOnly(opened.reason);
  if (opened.verdict == Verdict::MoveAside) {
    // Nothing there to move: the fresh file itself cannot be made (read-only folder, ...).
    if (!Exists(path)) return memoryOnly(opened.reason);
    MoveResult moved = MoveAside(path);
    if (!moved.error.empty()) return memoryOnly(opened.reason + ", and " + moved.error);
    Log::Warning("Preference store " + Quoted(path) + " is unusable (" + opened.reason + "); moved it to " +
                 Quoted(moved.target) + moved.siblings + " and starting with defaults in a fresh file");
    opened = TryOpen(path);
    created = true;
    if (opened.verdict != Verdict::Ok)
      return memoryOnly("cannot create a fresh file (" + opened.reason + ")");
  }

  store->m_database = std::move(opened.database);
  store->m_values = std::move(opened.values);
  store->m_hasIgnoredRows = opened.ignoredRows > 0;
  if (opened.ignoredRows > 0) {
    Log::Warning("Preference store " + Quoted(path) + ": ignored " + std::to_string(opened.ignoredRows) +
                 " row(s) whose key is not text or whose value is not a 32-bit integer (first: " +
                 opened.ignoredExample + "); the game uses defaults for them until they are set again");
  }
  if (created) {
    Log::Info("Preference store " + Quoted(path) + ": created");
  } else {
    Log::Info("Preference store " + Quoted(path) + ": " + std::to_string(store->m_values.size()) +
              " value(s) loaded");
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
  return it != m_values.end() ? it->second : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  auto it = m_values.find(key);
  if (it != m_values.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    m_values.emplace(std::string(key), value);
  }
  if (m_database) m_pending.insert_or_assign(std::string(key), value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return m_values.find(key) != m_values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = m_values.find(key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  if (m_database) m_pending.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  bool fileMayHoldRows = !m_values.empty() || !m_pending.empty() || m_hasIgnoredRows;
  m_values.clear();
  m_pending.clear();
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
      Log::Error("Preference store " + Quoted(m_path) + ": cannot save " +
                 std::to_string(m_pending.size() + (m_clearPending ? 1 : 0)) + " change(s) (" + error +
                 "); keeping them in memory and trying again on the next flush");
    }
    m_flushFailing = true;
    m_lastError = std::move(error);
    return false;
  }

  if (m_clearPending) m_hasIgnoredRows = false;
  m_pending.clear();
  m_clearPending = false;
  if (m_flushFailing) {
    Log::Info("Preference store " + Quoted(m_path) + ": saving works again");
    m_flushFailing = false;
  }
  m_lastError.clear();
  return true;
}

}  // namespace engine
