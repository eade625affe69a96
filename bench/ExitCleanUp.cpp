// The address clean-up of every exit of the main program: the category links
// from the usage marks and the three deletions of side-table rows whose
// address is gone, on the set's 25,000 addresses. The first run links the
// addresses not linked yet (a note on stderr); the figure is the exit as it
// runs every day, with the links in place.
#include "addresses/clsDatenaufbereitung.h"
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kExitCleanUpRuns = 15;

QList<Figure> exitCleanUpFigures(const QString& dir)
{
    const QDir d(dir);
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Prog().DBBelegung = link;
    const qint64 adressen = link->scalar(QStringLiteral("SELECT COUNT(*) FROM Address")).toLongLong();
    clsDatenaufbereitung aufbereitung;
    auto einmal = [&] {
        QElapsedTimer uhr;
        uhr.start();
        aufbereitung.UpdateKategorien(*link);
        aufbereitung.NichtVorhandeneKategorienZuordnungLoeschen(*link);
        aufbereitung.NichtVorhandeneAuswahlZuordnungLoeschen(*link);
        aufbereitung.NichtVorhandeneAnsprechpartnerZuordnungLoeschen(*link);
        return double(uhr.nsecsElapsed()) / 1e6;
    };
    const double erster = einmal();
    std::fprintf(stderr, "exit clean-up: first run %.1f ms, %lld category links for %lld addresses\n", erster,
                 link->scalar(QStringLiteral("SELECT COUNT(*) FROM tbAdress_zu_Adresskategorie")).toLongLong(),
                 adressen);
    Figure f{QStringLiteral("exit clean-up: category links and the three deletions, %1 addresses").arg(adressen), {}};
    for (int i = 0; i < kExitCleanUpRuns; ++i)
        f.ms << einmal();
    Prog().DBBelegung.reset();
    return {f};
}

const int registriertExitCleanUp = registerFigures(&exitCleanUpFigures);

} // namespace

} // namespace kv::bench
