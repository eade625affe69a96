// Reads of a read-only database file copied out of a memory mapping; every
// other call goes to the engine's default file system layer.
#include "platform/db/MappedReads.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::db {

namespace {

constexpr const char* kName = "kv-gelesen";

sqlite3_vfs* defaultVfs(sqlite3_vfs* own)
{
    return static_cast<sqlite3_vfs*>(own->pAppData);
}

// Our part of an open file; the default layer's file follows it.
struct MappedFile {
    // Has to stay first: SQLite hands in a sqlite3_file pointer, which mapped() casts to this
    // struct.
    sqlite3_file base;
    // Null while nothing is mapped; reads then go to the default layer.
    const unsigned char* map;
    sqlite3_int64 size;
    // The default layer's file begins right behind this struct, in the same block, which SQLite
    // allocates by the szOsFile set in mappedReadVfs().
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

MappedFile* mapped(sqlite3_file* f)
{
    return reinterpret_cast<MappedFile*>(f);
}

sqlite3_file* inner(sqlite3_file* f)
{
    return mapped(f)->inner();
}

int fileClose(sqlite3_file* f)
{
    MappedFile* m = mapped(f);
    if (m->map)
        ::munmap(const_cast<unsigned char*>(m->map), size_t(m->size));
    m->map = nullptr;
    return m->inner()->pMethods->xClose(m->inner());
}

int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    const MappedFile* m = mapped(f);
    // Only a read lying wholly inside the mapping is copied. With 8192 bytes mapped, 4096 at
    // offset 4096 are copied, while 4096 at offset 8192 go to the default layer, which answers
    // reads past the end the way SQLite expects. The sum is formed in 64 bits, since offset is 64
    // bits wide.
    if (m->map && offset >= 0 && amount >= 0 && offset + amount <= m->size) {
        std::memcpy(buffer, m->map + offset, size_t(amount));
        return SQLITE_OK;
    }
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return inner(f)->pMethods->xTruncate(inner(f), size);
}

int fileSync(sqlite3_file* f, int flags)
{
    return inner(f)->pMethods->xSync(inner(f), flags);
}

int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    // Asked of the default layer and not taken from m->size, which keeps the value found at open.
    return inner(f)->pMethods->xFileSize(inner(f), size);
}

int fileLock(sqlite3_file* f, int level)
{
    // Reading from the mapping does not replace locking: SQLite's lock calls still reach the file
    // through the default layer.
    return inner(f)->pMethods->xLock(inner(f), level);
}

int fileUnlock(sqlite3_file* f, int level)
{
    return inner(f)->pMethods->xUnlock(inner(f), level);
}

int fileCheckReservedLock(sqlite3_file* f, int* out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}

int fileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}

int fileSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}

int fileDeviceCharacteristics(sqlite3_file* f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}

// Version 1: no shared memory (no WAL, which the program's files never
// use) and no engine mapping of its own.
const sqlite3_io_methods kMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The whole file mapped for reading; nothing when it cannot be (reads then
// go to the default layer).
void mapWhole(MappedFile* m, const char* name)
{
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    // An empty file stays unmapped, as mmap refuses a length of zero.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // The mapping stays valid after fd is closed, until fileClose() unmaps it. MAP_SHARED lets
        // changes written to the file by others show in it.
        void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            m->map = static_cast<const unsigned char*>(p);
            m->size = st.st_size;
        }
    }
    ::close(fd);
}

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    MappedFile* m = mapped(f);
    // SQLite calls xClose even after a failed open when pMethods is set, so it stays null until
    // the default layer has opened the file.
    m->base.pMethods = nullptr;
    m->map = nullptr;
    m->size = 0;
    sqlite3_vfs* real = defaultVfs(vfs);
    sqlite3_file* in = m->inner();
    in->pMethods = nullptr;
    const int rc = real->xOpen(real, name, in, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The default layer may have set its methods although its open failed. SQLite sees only
        // our null pMethods, so the inner file has to be closed here.
        if (in->pMethods)
            in->pMethods->xClose(in);
        return rc;
    }
    m->base.pMethods = &kMethods;
    // Tests the flags asked for, not outFlags: a database requested read-write that could only be
    // opened read-only is not mapped. name is null for temporary files.
    if (name && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY))
        mapWhole(m, name);
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    // The default layer gets itself as the first argument and not vfs, whose pAppData is ours and
    // not what its methods expect.
    return defaultVfs(vfs)->xDelete(defaultVfs(vfs), name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    return defaultVfs(vfs)->xAccess(defaultVfs(vfs), name, flags, out);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return defaultVfs(vfs)->xFullPathname(defaultVfs(vfs), name, size, out);
}

void* vfsDlOpen(sqlite3_vfs* vfs, const char* name)
{
    return defaultVfs(vfs)->xDlOpen(defaultVfs(vfs), name);
}

void vfsDlError(sqlite3_vfs* vfs, int size, char* out)
{
    defaultVfs(vfs)->xDlError(defaultVfs(vfs), size, out);
}

void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return defaultVfs(vfs)->xDlSym(defaultVfs(vfs), handle, symbol);
}

void vfsDlClose(sqlite3_vfs* vfs, void* handle)
{
    defaultVfs(vfs)->xDlClose(defaultVfs(vfs), handle);
}

int vfsRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    return defaultVfs(vfs)->xRandomness(defaultVfs(vfs), size, out);
}

int vfsSleep(sqlite3_vfs* vfs, int microseconds)
{
    return defaultVfs(vfs)->xSleep(defaultVfs(vfs), microseconds);
}

int vfsCurrentTime(sqlite3_vfs* vfs, double* out)
{
    return defaultVfs(vfs)->xCurrentTime(defaultVfs(vfs), out);
}

int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    sqlite3_vfs* real = defaultVfs(vfs);
    // A layer may leave this method null; the answer is then 0.
    return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out)
{
    sqlite3_vfs* real = defaultVfs(vfs);
    // The field exists only from version 2 on. Without it the Julian day is turned into
    // milliseconds: 2440587.5 days times 86,400,000 give 210,866,760,000,000.
    if (real->iVersion >= 2 && real->xCurrentTimeInt64)
        return real->xCurrentTimeInt64(real, out);
    double days = 0;
    const int rc = real->xCurrentTime(real, &days);
    *out = sqlite3_int64(days * 86400000.0);
    return rc;
}

} // namespace

const char* mappedReadVfs()
{
    // SQLite keeps the pointer it is given at registration, so the struct has static storage;
    // fields not set below stay zero.
    static sqlite3_vfs vfs;
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        // Room for both parts of an open file: ours, then the default layer's, where inner() looks
        // for it. A smaller value would let the default layer write past the block.
        vfs.szOsFile = int(sizeof(MappedFile)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = kName;
        vfs.pAppData = real;
        vfs.xOpen = vfsOpen;
        vfs.xDelete = vfsDelete;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xDlOpen = vfsDlOpen;
        vfs.xDlError = vfsDlError;
        vfs.xDlSym = vfsDlSym;
        vfs.xDlClose = vfsDlClose;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsGetLastError;
        vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        // The 0 leaves the default layer as the default; a connection gets this one only by asking
        // for its name.
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

} // namespace kv::db
