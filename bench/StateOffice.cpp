// The accommodation statistics of one month for the state statistics
// office, as Zaehlwerk's print runs it without the merge: the month's stays
// and overnight shares read once, counted per row of the country table, and
// "zaehlwerk.rtf" written (into a program folder of its own). Each run takes
// another month of the set's past.
#include "bench/Bench.h"
#include "platform/db/Database.h"
#include "zaehlwerk/Landesamt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kStateOfficeWarmUp = 3;
constexpr int kStateOfficeRuns = 21;

QList<Figure> stateOfficeFigures(const QString& dir)
{
    Workspace::instance().closeAll();
    QTemporaryDir programm;
    const QByteArray altesHome = qgetenv("KALVORA_HOME");
    qputenv("KALVORA_HOME", programm.path().toUtf8());
    const DatabasePtr link =
        Workspace::instance().openLinkDatabase(QDir(dir).filePath("Lokal.mdb"), databasePassword());
    Figure f{QStringLiteral("state office month"), {}};
    qint64 zeilen = 0, naechte = 0;
    for (int i = 0; i < kStateOfficeWarmUp + kStateOfficeRuns; ++i) {
        const QDate monat = periodStart().addMonths(6 + i * 2);
        QElapsedTimer uhr;
        uhr.start();
        const Monatszeitraum z = MonatsZeitraum(monat.year(), monat.month());
        const QList<Monatszeile> gelesen = MonatLesen(*link, z);
        const QList<LandStatistik> daten = Laenderdaten(*link, gelesen, z);
        QString fehler;
        if (!TextdateiSchreiben(daten, z.erster, &fehler))
            std::fprintf(stderr, "state office month: %s\n", qPrintable(fehler));
        const double ms = double(uhr.nsecsElapsed()) / 1e6;
        if (i >= kStateOfficeWarmUp) {
            f.ms << ms;
            zeilen += gelesen.size();
            for (const LandStatistik& e : daten)
                naechte += e.Naechte;
        }
    }
    std::fprintf(stderr, "state office month: on average %lld stays and shares, %lld guest nights a month\n",
                 zeilen / kStateOfficeRuns, naechte / kStateOfficeRuns);
    Workspace::instance().closeAll();
    qputenv("KALVORA_HOME", altesHome);
    return {f};
}

const int registriertStateOffice = registerFigures(&stateOfficeFigures);

} // namespace

} // namespace kv::bench
