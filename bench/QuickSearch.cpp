// The quick address search at a keystroke: typed beginnings of two to four
// letters of the set's last and first names, streets and towns, all four
// fields searched, from the query to the first page of hits in the grid's
// model (with its view attached).
#include "addresses/AdressTrefferModell.h"
#include "addresses/Adresssuche.h"
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <sqlite3.h>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kRuns = 240;
constexpr int kWarmUp = 12;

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

QList<Figure> quickSearchFigures(const QString& dir)
{
    const QDir d(dir);
    DatabasePtr link = Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    Prog().DBBelegung = link;

    // The texts the words are drawn from: every distinct value of the four fields.
    QStringList texte;
    for (const char* feld : {"LastName", "FirstName", "Address", "City"}) {
        Recordset rs = link->openRecordset(
            QStringLiteral("SELECT DISTINCT %1 FROM Address WHERE %1 IS NOT NULL").arg(QString::fromLatin1(feld)));
        for (; !rs.eof(); rs.moveNext())
            texte << rs.field(0).toString();
    }
    // House numbers make every street distinct: its words repeat the names.
    texte.removeDuplicates();
    QStringList woerter;
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
        const QString& t = texte.at((qsizetype(i) * 7919) % texte.size());
        woerter << t.left(2 + i % 3);
    }

    const Suchoptionen alle{1, 1, 1, 1};
    AdressTrefferModell modell;
    QTableView raster;
    raster.setModel(&modell);
    Figure f{QStringLiteral("quick search: 2-4 letters, all four fields, first page in the grid"), {}};
    qint64 zeilen = 0;
    for (int i = 0; i < woerter.size(); ++i) {
        QElapsedTimer uhr;
        uhr.start();
        modell.Suchen(woerter.at(i), alle);
        const double ms = double(uhr.nsecsElapsed()) / 1e6;
        if (i >= kWarmUp) {
            f.ms << ms;
            zeilen += modell.rowCount();
        }
    }
    f.name += QStringLiteral(" (%1 rows a page on average)").arg(double(zeilen) / kRuns, 0, 'f', 0);

    const AdressSucheAbfrage a = AdressSucheBauen(QStringLiteral("Ha"), alle);
    QString sql = a.sql;
    sql.replace(QStringLiteral("FROM Address"), QStringLiteral("FROM kv_central.Address"));
    std::fprintf(stderr, "quick search plan:\n%s", qPrintable(explain(link->handle(), sql)));
    Prog().DBBelegung.reset();
    return {f};
}

const int registriert = registerFigures(&quickSearchFigures);

} // namespace

} // namespace kv::bench
