// The general statistics of one calendar year, as Zaehlwerk's two buttons
// run them without the merge: per room and per booking kind, counted and
// "stat2.rtf" written (into a program folder of its own). Each run takes
// another year of the set's past.
#include "bench/Bench.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "zaehlwerk/Allgemein.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace kv::bench {

using namespace kv::db;

namespace {

// Warm-up passes do the same work as the timed ones, but neither their time nor their nights are
// kept.
constexpr int kYearStatisticsWarmUp = 2;
constexpr int kYearStatisticsRuns = 11;

QList<Figure> yearStatisticsFigures(const QString& dir)
{
    Workspace::instance().closeAll();
    QTemporaryDir programm;
    const QByteArray altesHome = qgetenv("KALVORA_HOME");
    qputenv("KALVORA_HOME", programm.path().toUtf8());
    const DatabasePtr link =
        Workspace::instance().openLinkDatabase(QDir(dir).filePath("Lokal.mdb"), databasePassword());
    Figure f{QStringLiteral("year statistics"), {}};
    qint64 naechte = 0;
    for (int i = 0; i < kYearStatisticsWarmUp + kYearStatisticsRuns; ++i) {
        // The year cycles through six offsets from the set's start: the timed passes i = 2 to 12
        // take offsets 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, so offset 1 counts once in the averages
        // and the others twice.
        const int jahr = periodStart().year() + i % 6;
        const QDate S(jahr, 1, 1), E(jahr + 1, 1, 1);
        QElapsedTimer uhr;
        uhr.start();
        for (const QString& art : {QStringLiteral("Zimmer"), QStringLiteral("Belegung")}) {
            QList<ZeilenText> texte;
            const bool zimmer = art == u"Zimmer";
            const int n = zimmer ? ZimmerInfoEinlesen(*link, true, texte) : BelegungInfoEinlesen(*link, texte);
            const QList<ZeilenWert> werte = DatenZuordnen(*link, S, E, n, art, texte);
            const QString text = StatistikDatenquelle(texte, werte, zimmer ? n : n + 1, QStringLiteral("01.01.%1").arg(jahr),
                                                      QStringLiteral("01.01.%1").arg(jahr + 1), art,
                                                      zimmer ? ZimmerbezAuslesen(*link) : BelegungbezAuslesen(*link));
            QString fehler;
            // A failed write is only reported; the pass goes on and its time still counts.
            if (!writeMergeDataFile(StatistikDateipfad(), text, &fehler))
                std::fprintf(stderr, "year statistics: %s\n", qPrintable(fehler));
            // Nights are added in the room pass alone, so that the booking kinds don't count them
            // again. With n = 0 the index is -1, for which value() gives a default row instead of
            // failing.
            if (zimmer && i >= kYearStatisticsWarmUp)
                naechte += werte.value(zimmer ? n - 1 : n).BelegteTage;
        }
        // One sample covers both kinds, reading, counting and writing together, turned from
        // nanoseconds into milliseconds.
        if (i >= kYearStatisticsWarmUp)
            f.ms << double(uhr.nsecsElapsed()) / 1e6;
    }
    std::fprintf(stderr, "year statistics: on average %lld occupied nights a year\n", naechte / kYearStatisticsRuns);
    Workspace::instance().closeAll();
    qputenv("KALVORA_HOME", altesHome);
    return {f};
}

// Initialising this constant registers the source before main runs. Registered without a name, it
// is left out whenever KALVORA_BENCH_ONLY names any figures.
const int registriertYearStatistics = registerFigures(&yearStatisticsFigures);

} // namespace

} // namespace kv::bench
