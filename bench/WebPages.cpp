// Webkurier's pages of the frame layout for all 60 rooms of the set over a
// period of 121 days: the occupancy read through the indexes, every table
// page and frame page written (into a program folder of its own). Each run
// takes another period of the set.
#include "bench/Bench.h"
#include "platform/db/Database.h"
#include "webkurier/Quovis.h"
#include "webkurier/Seiten.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace kv::bench {

using namespace kv::db;

namespace {

// These first passes run like the others, but their times are dropped, so 3 + 21 = 24 periods are
// written and 21 values reported.
constexpr int kWebPagesWarmUp = 3;
constexpr int kWebPagesRuns = 21;

QList<Figure> webPagesFigures(const QString& dir)
{
    Workspace::instance().closeAll();
    QTemporaryDir programm;
    const QByteArray altesHome = qgetenv("KALVORA_HOME");
    qputenv("KALVORA_HOME", programm.path().toUtf8());
    QDir().mkpath(programm.path() + QStringLiteral("/framed"));
    for (const char* skript : {"link.js", "link2.js"}) {
        QFile f(programm.path() + u'/' + QLatin1String(skript));
        if (f.open(QIODevice::WriteOnly))
            f.write("// paging\n");
    }
    Webkurierzustand& I = Inet();
    I = Webkurierzustand{};
    I.DBLokal = Workspace::instance().openLinkDatabase(QDir(dir).filePath("Lokal.mdb"), databasePassword());
    I.FramedOrdner = programm.path() + QStringLiteral("/framed/");
    I.SingleOrdner = programm.path() + QStringLiteral("/single/");
    I.InetSitelayout = QStringLiteral("FRAMED");
    I.InetLokaleDatei = QStringLiteral("index.html");
    I.InetTitle = QStringLiteral("Pension");
    I.InetEmail = QStringLiteral("info@pension.example");
    I.InetLogo = I.InetLogolink = kDefault;
    I.InetBackcolor = QStringLiteral("16777215");
    I.InetTextcolor = QStringLiteral("0");
    I.InetRoomnotreservedcolor = QStringLiteral("32768");
    I.InetRoomreservedcolor = QStringLiteral("4227327");
    I.InetRoomlastcolor = QStringLiteral("255");
    I.RaeumeVeroeffentlicht = kRooms;
    I.WochenProSeite = 5;
    Figure f{QStringLiteral("web pages"), {}};
    int dateien = 0;
    // A throw ends the remaining passes but not the function: the times taken so far are still
    // returned, dateien stays 0, and the cleanup below still runs.
    try {
        AppInfoLaden();
        for (int i = 0; i < kWebPagesWarmUp + kWebPagesRuns; ++i) {
            // Pass 0 starts 36 months into the set, the first timed pass (i = 3) at 45 and the
            // last (i = 23) at 105. Starts lie three months apart, so neighbouring periods overlap
            // by about a month.
            const QDate anfang = periodStart().addMonths(36 + i * 3);
            I.InetAnfangsdatum = anfang;
            // Both end days count: 120 days added make a period of 121.
            I.InetEnddatum = anfang.addDays(120);
            QElapsedTimer uhr;
            uhr.start();
            SeitenSchreiben();
            const double ms = double(uhr.nsecsElapsed()) / 1e6;
            if (i >= kWebPagesWarmUp)
                f.ms << ms;
        }
        dateien = int(QDir(I.FramedOrdner).entryList(QDir::Files).size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "web pages: %s\n", e.what());
    }
    std::fprintf(stderr, "web pages: %d files in the frame folder\n", dateien);
    // Resetting the state lets go of its DBLokal handle before the workspace closes its databases.
    I = Webkurierzustand{};
    Workspace::instance().closeAll();
    qputenv("KALVORA_HOME", altesHome);
    return {f};
}

// The constant exists for its initializer, which registers the function during static
// initialization.
const int registriertWebPages = registerFigures(&webPagesFigures);

} // namespace

} // namespace kv::bench
