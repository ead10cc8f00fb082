/*
 * Wraps SQLite's default VFS in one that becomes the new default, so that reads of a main database
 * file can be tested for zeroed pages. useCheckedPages() finds the default, copies it with its own
 * entry points and registers the copy. After that, xOpen places the default's file object behind a
 * CheckedFile and gives SQLite a method table that leads back here. Calls on the file or the VFS
 * then go on to the default one, except that xRead also looks at the data and mapping is declined.
 * The registration has to come before a connection is opened, since a connection keeps the VFS it
 * was opened with.
 */
#include "platform/database/PageCheckVfs.h"

#include <algorithm>
#include <mutex>

#include <sqlite3.h>

namespace dao::detail {

namespace {

// The engine takes a page of the file that reads as all zeros for a page past the file's end and
// hands it back as zeros, without checking it: a page zeroed inside the file would go unseen. An
// encrypted page is never all zeros, so a read of one within the file is refused here as damage.
struct CheckedFile {
    // Must stay the first member: SQLite sees only a sqlite3_file* and reads pMethods through it,
    // and real() casts that same pointer back to CheckedFile.
    sqlite3_file base;
    sqlite3_file* real;  // the default file, in the same allocation after this struct
    // Taken from the open flags. Journals, WAL and temporary files may rightly hold blocks of
    // zeros, so they are read without the test.
    bool mainDatabase;
};

// Set once, before the wrapper is registered, and only read afterwards, so the forwarding
// functions use it without a lock or a null test.
sqlite3_vfs* realVfs = nullptr;

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<CheckedFile*>(file)->real; }

bool allZero(const void* data, int size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Stops at the first byte that is not zero, so an ordinary page costs only a few comparisons.
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

int xClose(sqlite3_file* f)
{
    sqlite3_file* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}

// For example, 4096 bytes at offset 8192 are tested, as 8192 % 4096 is 0, while 16 bytes at offset
// 24 are under 512, SQLite's smallest page size, and pass untested.
int xRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* r = real(f);
    const int rc = r->pMethods->xRead(r, data, amount, offset);
    // Whole pages only (the pager reads a page at its own offset); a short read stays one.
    if (rc == SQLITE_OK && reinterpret_cast<CheckedFile*>(f)->mainDatabase && amount >= 512 && offset % amount == 0 &&
        allZero(data, amount))
        return SQLITE_CORRUPT;
    return rc;
}

int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// Pages are never mapped: every page comes through xRead and its check.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    // A null page with SQLITE_OK means "not mapped", not failure: the pager then falls back to
    // xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3: the mapping calls too.
const sqlite3_io_methods checkedMethods = {3,
                                           xClose,
                                           xRead,
                                           xWrite,
                                           xTruncate,
                                           xSync,
                                           xFileSize,
                                           xLock,
                                           xUnlock,
                                           xCheckReservedLock,
                                           xFileControl,
                                           xSectorSize,
                                           xDeviceCharacteristics,
                                           xShmMap,
                                           xShmLock,
                                           xShmBarrier,
                                           xShmUnmap,
                                           xFetch,
                                           xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* checked = reinterpret_cast<CheckedFile*>(file);
    // The memory behind this struct belongs to the default file; szOsFile, set in
    // useCheckedPages(), makes SQLite allocate enough for both.
    checked->real = reinterpret_cast<sqlite3_file*>(checked + 1);
    checked->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // SQLite calls xClose after an open, even a failed one, exactly when pMethods is set, so it
    // must not be left with stray contents.
    checked->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, checked->real, flags, outFlags);
    // Follows the default file's pMethods rather than rc: if a failed open still needs closing,
    // SQLite calls xClose here and the default file gets closed too.
    if (checked->real->pMethods)
        checked->base.pMethods = &checkedMethods;
    return rc;
}

// This and the functions below hand over realVfs instead of the wrapper they were called with,
// because the default VFS may rely on its own pAppData.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void xDlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return realVfs->xDlSym(realVfs, handle, symbol); }
void xDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int xRandomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int xSleep(sqlite3_vfs*, int micro) { return realVfs->xSleep(realVfs, micro); }
int xCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int xGetLastError(sqlite3_vfs*, int size, char* out) { return realVfs->xGetLastError(realVfs, size, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

}  // namespace

void useCheckedPages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        realVfs = sqlite3_vfs_find(nullptr);
        // Version 2 is the first with xCurrentTimeInt64, which the wrapper forwards.
        if (!realVfs || realVfs->iVersion < 2)
            return;  // no default to wrap: pages are read unchecked
        // Static because SQLite keeps the pointer after registration. Copying also takes over
        // fields not set below, such as mxPathname.
        static sqlite3_vfs vfs = *realVfs;
        // Held at 2 even if the default is newer, so SQLite does not use the version 3 system-call
        // members copied from it.
        vfs.iVersion = 2;
        // With a 24-byte CheckedFile and a default file of 120 bytes, SQLite allocates 144 for
        // each file.
        vfs.szOsFile = int(sizeof(CheckedFile)) + realVfs->szOsFile;
        // The copied link belongs to the default's place in SQLite's list; registering sets the
        // wrapper's own.
        vfs.pNext = nullptr;
        vfs.zName = "vorlique-checked";
        vfs.pAppData = nullptr;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 1 makes this the default VFS, so connections that name none go through it. It comes
        // last, once all the entry points are in place.
        sqlite3_vfs_register(&vfs, 1);
    });
}

}  // namespace dao::detail
