/*
 * Slows SQLite's file reads by putting a second file layer (VFS) before the default one. The
 * constructor fills the layer and registers it as the default; its open call lets the real layer
 * open the file, then swaps the file's method table for a copy whose read sleeps first. All state
 * is global and outlives the object, because SQLite and open connections keep pointers into it.
 */
#include "bench/SlowFolder.h"

#include <QDir>
#include <QFile>
#include <array>
#include <atomic>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace kv::bench {

namespace {

sqlite3_vfs* g_echt = nullptr;      // the file layer it stands before
bool g_aktiv = false;
sqlite3_vfs g_langsam;
std::string g_ordner;               // absolute, ending in '/'
std::chrono::microseconds g_warten{0};
std::atomic<long long> g_lesungen{0};

// The file methods of the real layer with the read delayed, one copy for
// each set of methods the real layer hands out.
struct Methoden {
    const sqlite3_io_methods* echt = nullptr;
    sqlite3_io_methods langsam{};
};
// Slots fill from the front and are not cleared, so a file still open keeps a valid method table.
std::array<Methoden, 8> g_methoden;

int langsamLesen(sqlite3_file* f, void* puffer, int menge, sqlite3_int64 ab)
{
    // The file carries only its table pointer, so the address of the copy leads back to the real
    // read.
    for (const Methoden& m : g_methoden) {
        if (&m.langsam == f->pMethods) {
            std::this_thread::sleep_for(g_warten);
            ++g_lesungen;
            return m.echt->xRead(f, puffer, menge, ab);
        }
    }
    return SQLITE_IOERR_READ;
}

// The first file with table A takes slot 0, the next with A gets slot 0 again, one with table B
// takes slot 1. Null when all slots hold other tables; the file then stays undelayed.
const sqlite3_io_methods* langsameMethoden(const sqlite3_io_methods* echt)
{
    for (Methoden& m : g_methoden) {
        if (m.echt == echt)
            return &m.langsam;
        if (!m.echt) {
            m.echt = echt;
            m.langsam = *echt;
            m.langsam.xRead = &langsamLesen;
            return &m.langsam;
        }
    }
    return nullptr;
}

int langsamOeffnen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* ausFlags)
{
    const int rc = g_echt->xOpen(g_echt, name, f, flags, ausFlags);
    // The folder's closing '/' keeps siblings out: "/a/set/" matches "/a/set/x" but not
    // "/a/set2/x". Temporary files can come without a name.
    if (rc != SQLITE_OK || !name || !f->pMethods || std::strncmp(name, g_ordner.c_str(), g_ordner.size()) != 0)
        return rc;
    if (const sqlite3_io_methods* m = langsameMethoden(f->pMethods))
        f->pMethods = m;
    return rc;
}

// The rest passes through to the real layer.
int loeschen(sqlite3_vfs*, const char* n, int s) { return g_echt->xDelete(g_echt, n, s); }
int zugriff(sqlite3_vfs*, const char* n, int f, int* r) { return g_echt->xAccess(g_echt, n, f, r); }
int vollerName(sqlite3_vfs*, const char* n, int l, char* o) { return g_echt->xFullPathname(g_echt, n, l, o); }
void* bibOeffnen(sqlite3_vfs*, const char* n) { return g_echt->xDlOpen(g_echt, n); }
void bibFehler(sqlite3_vfs*, int l, char* o) { g_echt->xDlError(g_echt, l, o); }
void (*bibSymbol(sqlite3_vfs*, void* h, const char* s))(void) { return g_echt->xDlSym(g_echt, h, s); }
void bibSchliessen(sqlite3_vfs*, void* h) { g_echt->xDlClose(g_echt, h); }
int zufall(sqlite3_vfs*, int l, char* o) { return g_echt->xRandomness(g_echt, l, o); }
int schlafen(sqlite3_vfs*, int us) { return g_echt->xSleep(g_echt, us); }
int jetzt(sqlite3_vfs*, double* t) { return g_echt->xCurrentTime(g_echt, t); }
int letzterFehler(sqlite3_vfs*, int l, char* o) { return g_echt->xGetLastError ? g_echt->xGetLastError(g_echt, l, o) : 0; }
int jetzt64(sqlite3_vfs*, sqlite3_int64* t) { return g_echt->xCurrentTimeInt64(g_echt, t); }

} // namespace

SlowFolder::SlowFolder(const QString& folder, std::chrono::microseconds delay)
{
    // Thrown before anything is changed, so the living object's delay and folder stay as they are.
    if (g_aktiv)
        throw std::logic_error("one slow folder at a time");
    sqlite3_initialize();
    if (!g_echt)
        g_echt = sqlite3_vfs_find(nullptr);
    g_aktiv = true;
    g_ordner = QFile::encodeName(QDir(folder).absolutePath() + u'/').toStdString();
    g_warten = delay;
    // Set up once: connections of an earlier slow folder may still use it.
    g_langsam = sqlite3_vfs{};
    g_langsam.iVersion = 2;
    // SQLite allocates this many bytes per file, and the real layer's open fills them.
    g_langsam.szOsFile = g_echt->szOsFile;
    g_langsam.mxPathname = g_echt->mxPathname;
    g_langsam.zName = "kv-slow-folder";
    g_langsam.xOpen = &langsamOeffnen;
    g_langsam.xDelete = &loeschen;
    g_langsam.xAccess = &zugriff;
    g_langsam.xFullPathname = &vollerName;
    g_langsam.xDlOpen = &bibOeffnen;
    g_langsam.xDlError = &bibFehler;
    g_langsam.xDlSym = &bibSymbol;
    g_langsam.xDlClose = &bibSchliessen;
    g_langsam.xRandomness = &zufall;
    g_langsam.xSleep = &schlafen;
    g_langsam.xCurrentTime = &jetzt;
    g_langsam.xGetLastError = &letzterFehler;
    g_langsam.xCurrentTimeInt64 = &jetzt64;
    sqlite3_vfs_register(&g_langsam, 1);
}

SlowFolder::~SlowFolder()
{
    // A connection opened meanwhile and still open goes on through this
    // layer, without the delay.
    g_warten = std::chrono::microseconds(0);
    // The real layer becomes the default again before this one leaves the list.
    sqlite3_vfs_register(g_echt, 1);
    sqlite3_vfs_unregister(&g_langsam);
    g_aktiv = false;
}

long long SlowFolder::reads()
{
    // Counts across all objects of the process and is not reset; take the difference of two calls
    // for one stretch.
    return g_lesungen;
}

} // namespace kv::bench
