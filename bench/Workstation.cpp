// The second workstation of the redraw after another workstation's commit:
// a process of its own with its own connection to the central file, as a
// colleague's program at the reception desk next door.
#include "bench/Bench.h"
#include "platform/db/BusyWait.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace kv::bench {

namespace {

// The time this workstation's saves spent waiting for a lock another
// workstation held, in nanoseconds.
qint64 g_lockWaitNs = 0;

// The program's own wait for a lock (the same sleeps, the same limit), with
// the time it sleeps added up.
int measuredBusyWait(void*, int count)
{
    QElapsedTimer t;
    t.start();
    const bool again = kv::db::busyWaitStep(count, kv::db::kBusyTimeoutMs);
    g_lockWaitNs += t.nsecsElapsed();
    return again ? 1 : 0;
}

} // namespace

int workstation(const QString& dir)
{
    using namespace kv::db;
    DatabasePtr central =
        Workspace::instance().openDatabase(QDir(dir).filePath(QStringLiteral("Zentral.mdb")), databasePassword());
    // Each answer tells how long the save waited for another workstation's
    // lock, in microseconds ("ok 1234").
    sqlite3_busy_handler(central->handle(), &measuredBusyWait, nullptr);
    char line[64];
    bool longer = true;
    while (std::fgets(line, sizeof line, stdin)) {
        const qint64 id = std::atoll(line);
        if (id <= 0)
            break;
        // The stay one night longer, the next time one night shorter again:
        // the file holds the same data after an even number of commits.
        g_lockWaitNs = 0;
        Transaction t(*central);
        central->execute(QStringLiteral("UPDATE tblBelegung SET Bis = date(Bis, ?) WHERE ID = ?"),
                         {longer ? QStringLiteral("+1 day") : QStringLiteral("-1 day"), id});
        t.commit();
        longer = !longer;
        std::printf("ok %lld\n", static_cast<long long>(g_lockWaitNs / 1000));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace kv::bench
