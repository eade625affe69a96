// The syncs of this process: fsync and fdatasync taken here first, counted
// and passed on to the C library's own. The database engine and Qt's files
// call them through the dynamic linker, which finds these first.
#include "bench/Bench.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long long> g_syncs{0};

using SyncCall = int (*)(int);

SyncCall next(const char* name)
{
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncCall real = next("fsync");
    ++g_syncs;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall real = next("fdatasync");
    ++g_syncs;
    return real(fd);
}

namespace kv::bench {

long long syncCount()
{
    return g_syncs.load();
}

} // namespace kv::bench
