// The second workstation of the redraw after another workstation's commit:
// a process of its own with its own connection to the central file, as a
// colleague's program at the reception desk next door.
#include "bench/Bench.h"
#include "platform/db/Database.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace kv::bench {

int workstation(const QString& dir)
{
    using namespace kv::db;
    DatabasePtr central =
        Workspace::instance().openDatabase(QDir(dir).filePath(QStringLiteral("Zentral.mdb")), databasePassword());
    char line[64];
    bool longer = true;
    while (std::fgets(line, sizeof line, stdin)) {
        const qint64 id = std::atoll(line);
        if (id <= 0)
            break;
        // The stay one night longer, the next time one night shorter again:
        // the file holds the same data after an even number of commits.
        Transaction t(*central);
        central->execute(QStringLiteral("UPDATE tblBelegung SET Bis = date(Bis, ?) WHERE ID = ?"),
                         {longer ? QStringLiteral("+1 day") : QStringLiteral("-1 day"), id});
        t.commit();
        longer = !longer;
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace kv::bench
