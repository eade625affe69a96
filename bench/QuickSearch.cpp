// The quick address search at a keystroke: typed beginnings of two to four
// letters of the set's last and first names, streets and towns, all four
// fields searched, from the query to the first page of hits in the grid's
// model (with its view attached). On ten years after warm-up; on forty
// years on a connection opened anew, every search counted.
#include "addresses/AdressTrefferModell.h"
#include "addresses/Adresssuche.h"
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <sqlite3.h>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kQuickSearchRuns = 240;
constexpr int kQuickSearchWarmUp = 12;

QString explain(sqlite3* h, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(h));
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QStringLiteral("  %1\n").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
    sqlite3_finalize(st);
    return plan;
}

// The words of a set: beginnings of two to four letters of every distinct
// value of the four fields.
QStringList Suchwoerter(Database& link, int anzahl)
{
    QStringList texte;
    for (const char* feld : {"LastName", "FirstName", "Address", "City"}) {
        Recordset rs = link.openRecordset(
            QStringLiteral("SELECT DISTINCT %1 FROM Address WHERE %1 IS NOT NULL").arg(QString::fromLatin1(feld)));
        for (; !rs.eof(); rs.moveNext())
            texte << rs.field(0).toString();
    }
    // House numbers make every street distinct: its words repeat the names.
    texte.removeDuplicates();
    QStringList woerter;
    for (int i = 0; i < anzahl; ++i) {
        const QString& t = texte.at((qsizetype(i) * 7919) % texte.size());
        woerter << t.left(2 + i % 3);
    }
    return woerter;
}

// The searches of the words, each from the query to the first page in the
// grid's model with its view attached; the first `warmUp` are not counted.
Figure Suchen(const QStringList& woerter, int warmUp, double* erste)
{
    const Suchoptionen alle{1, 1, 1, 1};
    AdressTrefferModell modell;
    QTableView raster;
    raster.setModel(&modell);
    Figure f;
    qint64 zeilen = 0;
    for (int i = 0; i < woerter.size(); ++i) {
        QElapsedTimer uhr;
        uhr.start();
        modell.Suchen(woerter.at(i), alle);
        const double ms = double(uhr.nsecsElapsed()) / 1e6;
        if (i == 0 && erste)
            *erste = ms;
        if (ms > 40)
            std::fprintf(stderr, "quick search: \"%s\" took %.3f ms\n", qPrintable(woerter.at(i)), ms);
        if (i >= warmUp) {
            f.ms << ms;
            zeilen += modell.rowCount();
        }
    }
    f.name = QStringLiteral(" (%1 rows a page on average)").arg(double(zeilen) / (woerter.size() - warmUp), 0, 'f', 0);
    return f;
}

QList<Figure> quickSearchFigures(const QString& dir)
{
    const QDir d(dir);
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Prog().DBBelegung = link;

    Figure f = Suchen(Suchwoerter(*link, kQuickSearchWarmUp + kQuickSearchRuns), kQuickSearchWarmUp, nullptr);
    f.name = QStringLiteral("quick search: 2-4 letters, all four fields, first page in the grid") + f.name;

    const Suchoptionen alle{1, 1, 1, 1};
    for (const bool folge : {false, true}) {
        QString sql = AdressSucheBauen(QStringLiteral("Ha"), alle, folge).sql;
        sql.replace(QStringLiteral("FROM Address"), QStringLiteral("FROM kv_central.Address"));
        std::fprintf(stderr, "quick search plan (%s):\n%s", folge ? "many hits, walk in name order" : "few hits, ranges",
                     qPrintable(explain(link->handle(), sql)));
    }
    Prog().DBBelegung.reset();
    link.reset();
    QList<Figure> figures{f};

    // Forty years: the connection opened anew, the first search counted.
    const QDir lang(d.filePath(QString::fromLatin1(kLongSetFolder)));
    if (QFile::exists(lang.filePath(QStringLiteral("Lokal.mdb")))) {
        Workspace::instance().closeAll();
        DatabasePtr link40 = Workspace::instance().openLinkDatabase(lang.filePath("Lokal.mdb"), databasePassword());
        Prog().DBBelegung = link40;
        QStringList woerter = Suchwoerter(*link40, kQuickSearchRuns);
        Workspace::instance().closeAll();
        Prog().DBBelegung.reset();
        link40 = Workspace::instance().openLinkDatabase(lang.filePath("Lokal.mdb"), databasePassword());
        Prog().DBBelegung = link40;
        double erste = 0;
        Figure f40 = Suchen(woerter, 0, &erste);
        f40.name = QStringLiteral("quick search, 40 years:") + f40.name;
        std::fprintf(stderr, "quick search, 40 years: the first search on a new connection %.3f ms\n", erste);
        figures << f40;
        Prog().DBBelegung.reset();
        Workspace::instance().closeAll();
    }
    return figures;
}

const int registriertQuickSearch = registerFigures("quicksearch", &quickSearchFigures);

} // namespace

} // namespace kv::bench
