#pragma once
// PreferenceStore: the engine's key-value store of integers that survives restarts of the game
// (the level, the purse, the upgrade levels, the vibration setting).
//
// Reads and writes work on memory. Writes reach the file only when Flush() is called; the engine
// calls it once per frame and at exit, so a crash loses at most the last frame. The file is an
// SQLite database in WAL mode holding one table, prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL),
// so `sqlite3 prefs.sqlite3 'SELECT * FROM prefs'` shows what is saved.
//
//   auto store = engine::PreferenceStore::Open(engine::PreferenceStore::DefaultPath());
//   engine::PreferenceStore::SetCurrent(store.get());   // a dying store un-sets itself
//   int level = engine::PreferenceStore::Current().GetInt("CurrentLevel");   // 0 when absent
//
// Open() never fails. Only a damaged file (SQLite finds it corrupt or no database, it fails its
// integrity check, or it holds a `prefs` table of another shape) is moved aside to
// "<file>.corrupt-<UTC time>" (never overwritten), and a fresh file takes its place. Every other
// trouble leaves the file exactly as it is and keeps the values in memory only, saying so in one
// error line: a healthy file that cannot be written here (read-only file or folder, a full disk,
// an I/O error) is read, even when its newest values are still in its write-ahead log, and its
// values are loaded; another program's database (tables, but no `prefs`) is refused untouched
// (foreignFile()). persistent() and lastError() tell which case a caller got.
//
// Keys are any text (quotes, SQL, non-ASCII, even NUL bytes are kept exactly); compared byte for
// byte. Values are 32-bit ints. Rows another tool wrote that the game cannot read (a key that is
// not text; a value that is text, real, a blob or outside the 32-bit range) are reported at open,
// key and value, in one warning, and stay in the file as they are: GetInt answers the default for
// them, and the row is replaced only when the game stores a value of its own under that key (not
// the default it was just given back, as a binding does when it starts), deletes it or deletes
// everything. The store cannot tell which in-range values a key may hold (a negative level); the
// game decides that.
//
// Threading: main thread only, like the rest of the engine. Two processes may share one file (SQLite
// locks it), but the game keeps only what it read at open: the last one to write a key wins.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct PreferenceDatabase;  // the SQLite connection and its statements, kept out of this header
}

class PreferenceStore {
 public:
  // Opens (creating it and its missing parent folders when needed) the store at `path` and loads
  // every stored value. Never null; see the header comment for what happens to unusable files.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path);
  // A store that keeps its values in memory only (persistent() is false, Flush() does nothing).
  static std::unique_ptr<PreferenceStore> InMemory();

  // Where saves live when the command line names no file: $XDG_DATA_HOME/spinforge/prefs.sqlite3
  // when XDG_DATA_HOME is set and absolute, else $HOME/.local/share/spinforge/prefs.sqlite3 (the
  // home folder comes from the user database when HOME is unset). Creates nothing.
  static std::filesystem::path DefaultPath();

  // The process-wide store that game code uses. Until SetCurrent is given a store, and again after
  // SetCurrent(nullptr) or after the current store is destroyed, this is a built-in memory-only
  // store. SetCurrent does not take ownership. Main thread only.
  static PreferenceStore& Current();
  static void SetCurrent(PreferenceStore* store);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  // Flushes what is pending (logging an error when that fails) and closes the file.
  ~PreferenceStore();

  // The stored value under `key`, or `defaultValue` when the store holds none (or holds a row it
  // cannot read). Reports nothing.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // Takes effect in memory at once; reaches the file at the next Flush(). Setting the value a key
  // already holds is not a change.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  // Every value the store holds (in memory, flushed or not), sorted by key byte for byte; rows it
  // cannot read are not among them. Valid until the next change to the store.
  using ValueMap = std::map<std::string, int, std::less<>>;
  const ValueMap& values() const { return m_values; }
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful flush in one transaction. With no changes it
  // touches nothing and returns true. On failure it logs one line (and stays quiet while the same
  // failure repeats on later frames), keeps the changes for the next call and returns false.
  // Always true for a memory-only store.
  bool Flush();
  bool HasPendingChanges() const;

  // False when values live in memory only (InMemory(), or Open() could use no file).
  bool persistent() const { return m_database != nullptr; }
  // The file this store was opened at (also when Open() fell back to memory); empty for InMemory().
  const std::filesystem::path& path() const { return m_path; }
  // Why the store is memory-only, or why the last flush failed; empty when all is well.
  const std::string& lastError() const { return m_lastError; }
  // Open() found another program's database at its path and left it alone (memory-only store).
  bool foreignFile() const { return m_foreignFile; }

 private:
  PreferenceStore();

  std::filesystem::path m_path;
  std::unique_ptr<detail::PreferenceDatabase> m_database;
  ValueMap m_values;
  // Changes not yet written: a value to store, or nullopt to delete the key. When m_clearPending
  // is set, every row is deleted first.
  std::map<std::string, std::optional<int>, std::less<>> m_pending;
  bool m_clearPending = false;
  // The file holds rows that could not be loaded (see the header comment); DeleteAll removes them.
  bool m_hasIgnoredRows = false;
  // The text keys of those rows, each with the default GetInt last answered for it (none before
  // the first read). Updated by GetInt, hence mutable.
  mutable std::map<std::string, std::optional<int>, std::less<>> m_unreadable;
  std::string m_lastError;
  bool m_flushFailing = false;
  bool m_foreignFile = false;
};

}  // namespace engine
