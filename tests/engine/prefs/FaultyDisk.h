#pragma once
// FaultyDisk: a disk that fails on request, for the preference store's tests. While one lives it is
// SQLite's default VFS, a layer over the system's own that passes every call through, except the
// kind chosen with Fail(), which it answers the way a full or failing disk does (the operating
// system's reason included, for sqlite3_system_errno). Connections that name a VFS of their own
// in their URI ("vfs=unix-none") bypass it.
//
//   prefs_test::FaultyDisk disk;
//   disk.Fail(prefs_test::FaultyDisk::Fault::IndexCannotGrow);
//   auto store = PreferenceStore::Open(file);   // sees a disk with no room for its -shm index
//
// Threading: one at a time, on the test's thread.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

namespace prefs_test {

class FaultyDisk {
 public:
  enum class Fault {
    None,
    IndexCannotGrow,  // the -shm index cannot grow (SQLITE_IOERR_SHMSIZE, ENOSPC): a full disk
    WritesFail,       // every write and truncation fails (SQLITE_FULL, ENOSPC): a full disk
    ReadsFail,        // every read fails (SQLITE_IOERR_READ, EIO): a failing disk
  };

  FaultyDisk() {
    m_real = sqlite3_vfs_find(nullptr);
    m_vfs.iVersion = 1;
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
    m_vfs.mxPathname = m_real->mxPathname;
    m_vfs.zName = "spinforge-faulty-disk";
    m_vfs.pAppData = this;
    m_vfs.xOpen = &Open;
    m_vfs.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
      return Real(vfs)->xDelete(Real(vfs), name, syncDir);
    };
    m_vfs.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* result) {
      return Real(vfs)->xAccess(Real(vfs), name, flags, result);
    };
    m_vfs.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
      return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
    };
    m_vfs.xDlOpen = [](sqlite3_vfs* vfs, const char* name) { return Real(vfs)->xDlOpen(Real(vfs), name); };
    m_vfs.xDlError = [](sqlite3_vfs* vfs, int size, char* out) { Real(vfs)->xDlError(Real(vfs), size, out); };
    m_vfs.xDlSym = [](sqlite3_vfs* vfs, void* handle, const char* symbol) {
      return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
    };
    m_vfs.xDlClose = [](sqlite3_vfs* vfs, void* handle) { Real(vfs)->xDlClose(Real(vfs), handle); };
    m_vfs.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
      return Real(vfs)->xRandomness(Real(vfs), size, out);
    };
    m_vfs.xSleep = [](sqlite3_vfs* vfs, int microseconds) {
      return Real(vfs)->xSleep(Real(vfs), microseconds);
    };
    m_vfs.xCurrentTime = [](sqlite3_vfs* vfs, double* now) {
      return Real(vfs)->xCurrentTime(Real(vfs), now);
    };
    m_vfs.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
      FaultyDisk& disk = Disk(vfs);
      return disk.m_lastErrno != 0 ? disk.m_lastErrno : Real(vfs)->xGetLastError(Real(vfs), size, out);
    };
    EXPECT_EQ(sqlite3_vfs_register(&m_vfs, /*makeDflt=*/1), SQLITE_OK);
  }
  ~FaultyDisk() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(m_real, /*makeDflt=*/1);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  void Fail(Fault fault) {
    m_fault = fault;
    m_lastErrno = 0;
    m_failures = 0;
  }
  // Calls answered with an error since the last Fail().
  int failures() const { return m_failures; }

 private:
  // Our part of an open file; the system VFS's own part follows it in the same allocation.
  struct File {
    sqlite3_file base;
    FaultyDisk* disk;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static sqlite3_vfs* Real(sqlite3_vfs* vfs) { return Disk(vfs).m_real; }
  static FaultyDisk& Disk(sqlite3_vfs* vfs) { return *static_cast<FaultyDisk*>(vfs->pAppData); }
  static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
  static sqlite3_file* RealOf(sqlite3_file* file) { return Of(file).real(); }

  // The error for a call of kind `fault`, or SQLITE_OK when the disk does not fail it.
  static int Injected(sqlite3_file* file, Fault fault, int code, int systemErrno) {
    FaultyDisk& disk = *Of(file).disk;
    if (disk.m_fault != fault) return SQLITE_OK;
    ++disk.m_failures;
    disk.m_lastErrno = systemErrno;
    return code;
  }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File& our = Of(file);
    our.base.pMethods = nullptr;
    our.disk = &Disk(vfs);
    int rc = Real(vfs)->xOpen(Real(vfs), name, our.real(), flags, outFlags);
    if (rc == SQLITE_OK) our.base.pMethods = &kMethods;
    return rc;
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) {
        sqlite3_file* real = RealOf(f);
        return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
      },
      [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        if (int rc = Injected(f, Fault::ReadsFail, SQLITE_IOERR_READ, EIO)) return rc;
        return RealOf(f)->pMethods->xRead(RealOf(f), out, amount, offset);
      },
      [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (int rc = Injected(f, Fault::WritesFail, SQLITE_FULL, ENOSPC)) return rc;
        return RealOf(f)->pMethods->xWrite(RealOf(f), data, amount, offset);
      },
      [](sqlite3_file* f, sqlite3_int64 size) {
        if (int rc = Injected(f, Fault::WritesFail, SQLITE_FULL, ENOSPC)) return rc;
        return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
      },
      [](sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); },
      [](sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); },
      [](sqlite3_file* f, int lock) { return RealOf(f)->pMethods->xLock(RealOf(f), lock); },
      [](sqlite3_file* f, int lock) { return RealOf(f)->pMethods->xUnlock(RealOf(f), lock); },
      [](sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); },
      [](sqlite3_file* f, int op, void* arg) {
        return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
      },
      [](sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); },
      [](sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        if (int rc = Injected(f, Fault::IndexCannotGrow, SQLITE_IOERR_SHMSIZE, ENOSPC)) {
          *out = nullptr;
          return rc;
        }
        return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
      },
      [](sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); },
      [](sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); },
      // Memory-mapped reads would go round xRead: none are offered, so every read comes through it.
      [](sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
      },
      [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
  };

  sqlite3_vfs m_vfs{};
  sqlite3_vfs* m_real = nullptr;
  Fault m_fault = Fault::None;
  int m_lastErrno = 0;
  int m_failures = 0;
};

}  // namespace prefs_test
