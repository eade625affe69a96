// The occupancy plan's redraw of a 121-day window over every room: the
// reservation query through the layer, the marking of the cells and one
// paint of the plan widget offscreen. Beside it the same reservation query
// alone on the raw handle of the same connection, and the redraw right after
// a write (when the plan reads the longest stay again).
#include "bench/Bench.h"
#include "common/Programm.h"
#include "plan/Plan.h"
#include "plan/PlanRaster.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kTage = 121;
constexpr int kRuns = 101;
constexpr int kWarmUp = 5;
constexpr int kNachSchreiben = 21;

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Runs the plan's statement on a raw handle with the plan's bound values and
// reads every column of every row; returns the row count.
int rawQuery(sqlite3* db, sqlite3_stmt* st, const Params& params)
{
    sqlite3_reset(st);
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray v = toDbText(params[i].toDate()).toUtf8();
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    qint64 summe = 0;
    const int rows = readAllRows(st, summe);
    if (rows < 0)
        throw std::runtime_error(std::string("plan query: ") + sqlite3_errmsg(db));
    static volatile qint64 senke;  // keeps the reads from being optimised away
    senke = summe;
    (void)senke;
    return rows;
}

QString explain(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QStringLiteral("  %1\n").arg(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
    sqlite3_finalize(st);
    return plan;
}

// Program state of a plan that shows every room: the settings the loader
// would have read, the room list of the set.
void ProgrammEinrichten(const DatabasePtr& db)
{
    Programmzustand& P = Prog();
    P.DBBelegung = db;
    P.Programmtitel = QStringLiteral("kalvora-bench");
    Recordset rs = db->openRecordset(QStringLiteral(
        "SELECT Zimmernummer, NeueNummer, AnzahlGästeDefault FROM tbZimmernummern ORDER BY Zimmernummer"));
    std::size_t i = 0;
    for (; !rs.eof() && i < P.ZimmerListe.size(); rs.moveNext(), ++i) {
        P.ZimmerListe[i].Zimmernummer = rs.field(0).toInt();
        P.ZimmerListe[i].NeueNummer = rs.field(1).toString();
        P.ZimmerListe[i].AnzahlGaesteDefault = rs.field(2).toInt();
        P.ZimmerListe[i].IstLetzter = false;
    }
    if (i > 0)
        P.ZimmerListe[i - 1].IstLetzter = true;
    P.AnzahlZimmer = kRooms;
    P.ZimmerSichtbar = kRooms;
    P.Kastenhoehe = 320;
    P.PlanTage = kTage;
    P.Belegungsfarben = {9399613, 16742405, 16762112, 16773888, 16056285,
                         0x808080, 0x8080FF, 0x80FF80, 0xFF8080};
    P.Wochenendfarbe1 = 0xCBA979;
    P.Wochenendfarbe2 = 0xAD8B5B;
    P.FarbabstandErsterTag = 60;
    P.TeilbelegtVorhanden = true;
    P.TeilbelegtFarbe = 0x7FD3FF;
}

// Builds the plan with `sichtbar` rows shown and measures its redraw over
// the window starts; beside it the bare query when `bare` is given.
Figure redrawMessen(const DatabasePtr& link, int sichtbar, const QList<QDate>& starts, Figure* bare,
                    Figure* nachSchreiben, QString* notiz)
{
    Programmzustand& P = Prog();
    P.ZimmerSichtbar = sichtbar;
    PlanRaster raster;
    Plan plan(raster);
    plan.ZusatzspaltenModus = [] { return 0; };
    // The window's template placement: cells from 2200 twips down.
    raster.Tag1[0].Height = P.Kastenhoehe - 60;
    raster.Tag1[0].Top = 2200;
    raster.Line1.Y1 = raster.Line1.Y2 = 1860;
    raster.linTag[0].Y1 = 1860;
    raster.lblZimmerNr[1].Top = 2230;
    raster.lblTagOben[0].Top = 1920;

    P.PlanAnfang = QDateTime(starts[0], QTime(12, 0));
    const int unterkante = plan.SUBSetLabels(P.AnzahlZimmer);
    const int rechts = plan.subGenTage(P.AnzahlZimmer, kTage, unterkante);
    raster.resize(raster.pixel(0, 0, rechts + 400, raster.lblTagUnten[0].Top + 400).size());
    QImage bild(raster.size(), QImage::Format_RGB32);

    const QByteArray sql = Plan::ReservierungsAbfrage().toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(link->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plan query: ") + sqlite3_errmsg(link->handle()));

    // One pass over every window first: the measured redraws then find the
    // pages in the connection's cache, as the plan's redraws near today do.
    for (const QDate& anfang : starts)
        plan.subReservierungen(anfang, kTage);

    Figure redraw;
    qint64 zeilen = 0;
    for (int i = 0; i < starts.size(); ++i) {
        const QDate anfang = starts[i];
        P.PlanAnfang = QDateTime(anfang, QTime(12, 0));
        // Alternate which side runs first so that neither profits from the
        // other having just read the same pages.
        double bareMs = 0, redrawMs = 0;
        for (int seite = 0; seite < 2; ++seite) {
            QElapsedTimer t;
            t.start();
            if ((seite == 0) == (i % 2 == 0)) {
                if (!bare)
                    continue;
                zeilen += i < kWarmUp ? 0 : rawQuery(link->handle(), st, plan.ReservierungsParameter(anfang, kTage));
                bareMs = msSince(t);
            } else {
                plan.subReservierungen(anfang, kTage);
                raster.render(&bild);
                redrawMs = msSince(t);
            }
        }
        if (i < kWarmUp)
            continue;
        if (bare)
            bare->ms << bareMs;
        redraw.ms << redrawMs;
    }
    sqlite3_finalize(st);

    // A write on the connection makes the plan read the longest stay again
    // (a scan of the reservation table) at its next redraw.
    for (int i = 0; nachSchreiben && i < kNachSchreiben; ++i) {
        const QDate anfang = starts[i];
        P.PlanAnfang = QDateTime(anfang, QTime(12, 0));
        link->execute(QStringLiteral(
            "UPDATE tbBelegArten SET BelegungsArt = BelegungsArt WHERE BelegungsID = 0"));
        QElapsedTimer t;
        t.start();
        plan.subReservierungen(anfang, kTage);
        raster.render(&bild);
        nachSchreiben->ms << msSince(t);
    }
    if (notiz)
        *notiz = QStringLiteral("plan redraw query plan:\n%1plan redraw: %2 reservations per window, "
                                "%3 cells, %4 rows shown, longest stay %5 days, %6 x %7 pixels\n")
                     .arg(explain(link->handle(), sql))
                     .arg(zeilen / kRuns)
                     .arg(plan.LetzterZellenIndex + 1)
                     .arg(sichtbar)
                     .arg(plan.LaengsterAufenthalt())
                     .arg(raster.width())
                     .arg(raster.height());
    return redraw;
}

QList<Figure> planRedrawFigures(const QString& dir)
{
    const QDir d(dir);
    DatabasePtr link =
        Workspace::instance().openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    ProgrammEinrichten(link);
    // Rows shown at once and the row height are the workstation's settings
    // (the sample database's 'Räumlichkeiten' row).
    DatabasePtr arbeitsplatz =
        Workspace::instance().openDatabase(d.filePath("Beispiel.mdb"), databasePassword());
    const Recordset raeume = arbeitsplatz->openRecordset(
        QStringLiteral("SELECT F2, F3 FROM tblParameter WHERE Satz = ?"), {QStringLiteral("Räumlichkeiten")});
    int sichtbar = 20;
    if (!raeume.eof()) {
        sichtbar = raeume.field(0).toInt() > 0 ? raeume.field(0).toInt() : sichtbar;
        Prog().Kastenhoehe = raeume.field(1).toInt() > 0 ? raeume.field(1).toInt() : Prog().Kastenhoehe;
    }

    // Window starts spread over the period.
    const qint64 span = periodStart().daysTo(periodEnd()) - kTage;
    QList<QDate> starts;
    for (int i = 0; i < kWarmUp + kRuns; ++i)
        starts << periodStart().addDays((qint64(i) * 89 + 17) % span);

    Figure bare{QStringLiteral("plan redraw 121 days: bare reservation query, raw handle"), {}};
    Figure nachSchreiben{QStringLiteral("plan redraw 121 days, right after a write"), {}};
    QString notiz;
    Figure redraw = redrawMessen(link, sichtbar, starts, &bare, &nachSchreiben, &notiz);
    redraw.name = QStringLiteral("plan redraw 121 days");
    Figure alle = redrawMessen(link, kRooms, starts, nullptr, nullptr, nullptr);
    alle.name = QStringLiteral("plan redraw 121 days, all %1 rooms shown").arg(kRooms);

    bare.name += QStringLiteral(" (redraw / bare query = %1)")
                     .arg(median(redraw.ms) / median(bare.ms), 0, 'f', 1);
    std::fprintf(stderr, "%s", qPrintable(notiz));
    Prog().DBBelegung.reset();
    return {redraw, bare, nachSchreiben, alle};
}

const int registriert = registerFigures(&planRedrawFigures);

} // namespace

} // namespace kv::bench
