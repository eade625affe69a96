// The occupancy plan's redraw of a 121-day window: the reservation query
// through the layer, the marking of the cells and one paint of the plan
// widget offscreen. Beside it the same reservation query on the raw handle
// of the same connection with the same paint; the redraw right after a write
// on this connection and after a commit of a second process; with every
// room shown; with a stay of a hundred years in the file; on forty years of
// history. Then the program's start to the first painted plan and the whole
// plan window after a click, each in processes of their own.
#include "bench/Bench.h"
#include "common/Aufenthaltsdauer.h"
#include "common/Programm.h"
#include "plan/Plan.h"
#include "plan/PlanRaster.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTemporaryFile>
#include <cstdio>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kTage = 121;
constexpr int kPlanRedrawRuns = 101;
constexpr int kPlanRedrawWarmUp = 5;
constexpr int kNachSchreiben = 21;
constexpr int kStarts = 7;
constexpr int kFensterSchritte = 41;

double redrawMsSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Runs the plan's statement on a raw handle with the plan's bound values and
// reads every column of every row; returns the row count.
int rawQuery(sqlite3* db, sqlite3_stmt* st, const Params& params)
{
    sqlite3_reset(st);
    for (int i = 0; i < params.size(); ++i) {
        if (params[i].typeId() == QMetaType::QDate) {
            const QByteArray v = toDbText(params[i].toDate()).toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, params[i].toLongLong());
        }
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


// A plan over the set of one link connection, built for `sichtbar` rows.
struct Aufbau {
    PlanRaster raster;
    Plan plan{raster};
    QImage bild;

    explicit Aufbau(int sichtbar, const QDate& anfang)
    {
        Programmzustand& P = Prog();
        P.ZimmerSichtbar = sichtbar;
        plan.ZusatzspaltenModus = [] { return 0; };
        // The window's template placement: cells from 2200 twips down.
        raster.Tag1[0].Height = P.Kastenhoehe - 60;
        raster.Tag1[0].Top = 2200;
        raster.Line1.Y1 = raster.Line1.Y2 = 1860;
        raster.linTag[0].Y1 = 1860;
        raster.lblZimmerNr[1].Top = 2230;
        raster.lblTagOben[0].Top = 1920;
        P.PlanAnfang = QDateTime(anfang, QTime(12, 0));
        const int unterkante = plan.SUBSetLabels(P.AnzahlZimmer);
        const int rechts = plan.subGenTage(P.AnzahlZimmer, kTage, unterkante);
        raster.resize(raster.pixel(0, 0, rechts + 400, raster.lblTagUnten[0].Top + 400).size());
        bild = QImage(raster.size(), QImage::Format_RGB32);
    }
    // One redraw as the plan does it: query, marking, paint.
    double neuzeichnen(const QDate& anfang)
    {
        Prog().PlanAnfang = QDateTime(anfang, QTime(12, 0));
        QElapsedTimer t;
        t.start();
        plan.subReservierungen(anfang, kTage);
        raster.render(&bild);
        return redrawMsSince(t);
    }
    // The plan brought up to date after the reservation editor: the rows
    // its writes touched, painted; the whole window when that cannot be.
    double nachtragen()
    {
        QElapsedTimer t;
        t.start();
        if (const std::optional<QRegion> teil = plan.subReservierungenNachtragen()) {
            if (!teil->isEmpty())
                raster.render(&bild, teil->boundingRect().topLeft(), *teil);
        } else {
            plan.subReservierungen(Prog().PlanAnfang.date(), kTage);
            raster.render(&bild);
        }
        return redrawMsSince(t);
    }
};

// Window starts spread over a period.
QList<QDate> Fensteranfaenge(int jahre)
{
    const qint64 span = periodStart(jahre).daysTo(periodEnd(jahre)) - kTage;
    QList<QDate> starts;
    for (int i = 0; i < kPlanRedrawWarmUp + kPlanRedrawRuns; ++i)
        starts << periodStart(jahre).addDays((qint64(i) * 89 + 17) % span);
    return starts;
}

// The redraw over the window starts (after one untimed pass over all of
// them: the measured redraws then find the pages in the connection's cache,
// as the plan's redraws near today do). With `bare`, the same query on the
// raw handle with the same paint beside it, alternating which runs first.
Figure redrawMessen(Aufbau& a, const QList<QDate>& starts, Figure* bare, QString* notiz)
{
    const DatabasePtr& link = Prog().DBBelegung;
    for (const QDate& anfang : starts)
        a.plan.subReservierungen(anfang, kTage);
    const QByteArray sql = a.plan.ReservierungsAbfrage().toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(link->handle(), sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plan query: ") + sqlite3_errmsg(link->handle()));

    Figure redraw;
    qint64 zeilen = 0;
    for (int i = 0; i < starts.size(); ++i) {
        const QDate anfang = starts[i];
        double bareMs = 0, redrawMs = 0;
        for (int seite = 0; seite < 2; ++seite) {
            if ((seite == 0) == (i % 2 == 0)) {
                if (!bare)
                    continue;
                QElapsedTimer t;
                t.start();
                const int n = rawQuery(link->handle(), st, a.plan.ReservierungsParameter(anfang, kTage));
                a.raster.render(&a.bild);
                bareMs = redrawMsSince(t);
                zeilen += i < kPlanRedrawWarmUp ? 0 : n;
            } else {
                redrawMs = a.neuzeichnen(anfang);
            }
        }
        if (i < kPlanRedrawWarmUp)
            continue;
        if (bare)
            bare->ms << bareMs;
        redraw.ms << redrawMs;
    }
    sqlite3_finalize(st);
    if (notiz)
        *notiz += QStringLiteral("plan redraw query plan:\n%1plan redraw: %2 reservations per window, "
                                 "%3 cells, %4 rows shown, longest stay %5 days, %6 x %7 pixels\n")
                      .arg(explain(link->handle(), sql))
                      .arg(bare ? QString::number(zeilen / kPlanRedrawRuns) : QStringLiteral("(not counted)"))
                      .arg(a.plan.LetzterZellenIndex + 1)
                      .arg(Prog().ZimmerSichtbar)
                      .arg(a.plan.LaengsterAufenthalt())
                      .arg(a.raster.width())
                      .arg(a.raster.height());
    return redraw;
}

// Rows shown at once and the row height are the workstation's settings (the
// sample database's 'Räumlichkeiten' row); the set's room list and colours.
int PlanEinrichten(const QString& dir, DatabasePtr& link)
{
    const QDir d(dir);
    auto& ws = Workspace::instance();
    // Sets generated before the program kept the stay length get it here,
    // as the program's start gives it to them.
    AufenthaltsdauerEinrichten(*ws.openDatabase(d.filePath("Zentral.mdb"), databasePassword()));
    link = ws.openLinkDatabase(d.filePath("Lokal.mdb"), databasePassword());
    ProgrammEinrichten(link);
    DatabasePtr arbeitsplatz = ws.openDatabase(d.filePath("Beispiel.mdb"), databasePassword());
    AufenthaltsdauerEinrichten(*arbeitsplatz);
    const Recordset raeume = arbeitsplatz->openRecordset(
        QStringLiteral("SELECT F2, F3 FROM tblParameter WHERE Satz = ?"), {QStringLiteral("Räumlichkeiten")});
    int sichtbar = 20;
    if (!raeume.eof()) {
        sichtbar = raeume.field(0).toInt() > 0 ? raeume.field(0).toInt() : sichtbar;
        Prog().Kastenhoehe = raeume.field(1).toInt() > 0 ? raeume.field(1).toInt() : Prog().Kastenhoehe;
    }
    // The plan window of the start figures shows 121 days.
    arbeitsplatz->execute(QStringLiteral("UPDATE tblParameter SET F1 = ? WHERE Satz = ?"),
                          {QString::number(kTage), QStringLiteral("ZeitDarstellung")});
    return sichtbar;
}

// A reservation that arrives inside the window starting at anfang.
qint64 ReservierungImFenster(const DatabasePtr& link, const QDate& anfang)
{
    return link->scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Von >= ? AND Gelöscht = 0 "
                                       "ORDER BY Von LIMIT 1"),
                        {anfang.addDays(10)})
        .toLongLong();
}

// Pages the connection read from its files (not found in its page cache)
// so far.
qint64 gelesenSeiten(sqlite3* h)
{
    int jetzt = 0, hoechst = 0;
    sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_MISS, &jetzt, &hoechst, 0);
    return jetzt;
}

// The redraw after each of kNachSchreiben commits of a second process; the
// pages each redraw read into the emptied cache go to notiz.
Figure nachAndererArbeitsstation(Aufbau& a, const QString& dir, const QList<QDate>& starts, QString& notiz)
{
    QProcess zweite;
    zweite.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zweite.start(QCoreApplication::applicationFilePath(), {QStringLiteral("workstation"), dir});
    if (!zweite.waitForStarted(10000))
        throw std::runtime_error("the second workstation did not start");
    auto schreiben = [&](qint64 id) {
        zweite.write(QByteArray::number(id) + '\n');
        while (!zweite.canReadLine())
            if (!zweite.waitForReadyRead(30000))
                throw std::runtime_error("the second workstation did not commit");
        zweite.readLine();
    };
    Figure f;
    QList<double> seiten;
    for (int i = 0; i < kNachSchreiben; ++i) {
        const qint64 id = ReservierungImFenster(Prog().DBBelegung, starts[i]);
        schreiben(id);
        const qint64 vorher = gelesenSeiten(Prog().DBBelegung->handle());
        f.ms << a.neuzeichnen(starts[i]);
        seiten << gelesenSeiten(Prog().DBBelegung->handle()) - vorher;
        // every stay back to its length: each id was moved once
        schreiben(id);
    }
    zweite.write("0\n");
    zweite.closeWriteChannel();
    zweite.waitForFinished(10000);
    notiz += QStringLiteral("plan redraw after another workstation's commit (%1): %2 pages read from the files "
                            "(median)\n")
                 .arg(QDir(dir).dirName())
                 .arg(median(seiten), 0, 'f', 0);
    return f;
}

// Start processes on a set: "start <ms>" of each; the window steps of the first.
struct StartErgebnis {
    Figure start;
    Figure fenster;
    Figure commit;   // "Aktualisieren" after another workstation's commit
    QString notiz;
};

StartErgebnis startMessen(const QString& dir, int laeufe, int fensterSchritte, int commits = 0)
{
    // A screen of 1920 x 1080 pixels for the offscreen windows.
    QTemporaryFile bildschirm;
    bildschirm.open();
    bildschirm.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    bildschirm.flush();
    StartErgebnis e;
    for (int i = 0; i < laeufe; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + bildschirm.fileName());
        env.insert(QStringLiteral("KALVORA_BENCH_COMMITS"), QString::number(i == 0 ? commits : 0));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer wand;
        wand.start();
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("start"), dir, QString::number(i == 0 ? fensterSchritte : 0)});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            throw std::runtime_error("a start of the program failed: " + dir.toStdString());
        const double gesamt = redrawMsSince(wand);
        for (const QByteArray& zeile : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> teile = zeile.simplified().split(' ');
            if (teile.value(0) == "start")
                e.start.ms << teile.value(1).toDouble();
            else if (teile.value(0) == "window")
                for (int k = 1; k < teile.size(); ++k)
                    e.fenster.ms << teile[k].toDouble();
            else if (teile.value(0) == "commit")
                for (int k = 1; k < teile.size(); ++k)
                    e.commit.ms << teile[k].toDouble();
            else if (teile.value(0) == "size" && i == 0)
                e.notiz += QStringLiteral("start %1: main window %2 x %3 pixels at %4 days\n")
                               .arg(QDir(dir).dirName(), QString::fromLatin1(teile.value(1)),
                                    QString::fromLatin1(teile.value(2)), QString::fromLatin1(teile.value(4)));
        }
        e.notiz += QStringLiteral("start %1, run %2: %3 ms from process start to exit\n")
                       .arg(QDir(dir).dirName()).arg(i + 1).arg(gesamt, 0, 'f', 1);
    }
    return e;
}

// The redraw figures measured in this process on one set; on the
// forty-year set with the suffix in their names.
QList<Figure> imProzess(const QString& set, int jahre, const QString& zusatz, QString& notiz)
{
    DatabasePtr link;
    const int sichtbar = PlanEinrichten(set, link);
    const QList<QDate> starts = Fensteranfaenge(jahre);

    Figure bare{QStringLiteral("plan redraw 121 days: bare reservation query + paint, raw handle"), {}};
    Figure redraw, nachSchreiben, nachCommit, alle, langerAufenthalt;
    {
        Aufbau a(sichtbar, starts[0]);
        redraw = redrawMessen(a, starts, &bare, &notiz);
        // A write on this connection.
        for (int i = 0; i < kNachSchreiben; ++i) {
            link->execute(QStringLiteral("UPDATE tbBelegArten SET BelegungsArt = BelegungsArt WHERE BelegungsID = 0"));
            nachSchreiben.ms << a.neuzeichnen(starts[i]);
        }
        nachCommit = nachAndererArbeitsstation(a, set, starts, notiz);

        // A departure typed a hundred years out: the stay meets every window.
        const QString kuerzel = QStringLiteral("BENCH-100-JAHRE");
        link->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel = ?"), {kuerzel});
        const QDate ankunft = periodStart(jahre).addDays(10);
        link->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, "
                                     "AnzahlGäste, Belegungsart, Gelöscht, Checked) "
                                     "VALUES (5, ?, ?, (SELECT MIN(ID) FROM Address), ?, 1, 2, 0, 0)"),
                      {ankunft, ankunft.addYears(100), kuerzel});
        try {
            langerAufenthalt = redrawMessen(a, starts, nullptr, &notiz);
        } catch (...) {
            link->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel = ?"), {kuerzel});
            throw;
        }
        link->execute(QStringLiteral("DELETE FROM tblBelegung WHERE Kürzel = ?"), {kuerzel});
    }
    {
        Aufbau a(kRooms, starts[0]);
        alle = redrawMessen(a, starts, nullptr, nullptr);
    }
    redraw.name = QStringLiteral("plan redraw 121 days");
    bare.name += QStringLiteral(" (redraw / bare = %1)").arg(median(redraw.ms) / median(bare.ms), 0, 'f', 2);
    nachSchreiben.name = QStringLiteral("plan redraw 121 days, right after a write");
    nachCommit.name = QStringLiteral("plan redraw 121 days, after another workstation's commit");
    alle.name = QStringLiteral("plan redraw 121 days, all %1 rooms shown").arg(kRooms);
    langerAufenthalt.name = QStringLiteral("plan redraw 121 days, with a 100-year stay");
    QList<Figure> figures{redraw, bare, nachSchreiben, nachCommit, alle, langerAufenthalt};
    for (Figure& f : figures)
        f.name = onSet(f.name, zusatz);
    Prog().DBBelegung.reset();
    link.reset();
    Workspace::instance().closeAll();
    return figures;
}

QList<Figure> planRedrawFigures(const QString& dir)
{
    QString notiz;
    QList<Figure> figures = imProzess(dir, kYears, QString(), notiz);

    // Forty years of history.
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    const bool langDa = QFile::exists(QDir(lang).filePath(QStringLiteral("Zentral.mdb")));
    if (langDa)
        figures += imProzess(lang, kLongYears, QStringLiteral(", %1 years").arg(kLongYears), notiz);
    else
        notiz += QStringLiteral("no %1-year set in %2: run generate again for those figures\n").arg(kLongYears).arg(lang);

    // The program's start and its plan window, in processes of their own.
    // (The start figures themselves: "start", startFigures below.)
    StartErgebnis zehn = startMessen(dir, 1, kFensterSchritte, kNachSchreiben);
    zehn.fenster.name = QStringLiteral("plan window 121 days");
    zehn.commit.name = QStringLiteral("plan window after another workstation's commit");
    figures << zehn.fenster << zehn.commit;
    notiz += zehn.notiz;
    if (langDa) {
        StartErgebnis vierzig = startMessen(lang, 1, kFensterSchritte, kNachSchreiben);
        vierzig.fenster.name = QStringLiteral("plan window 121 days, %1 years").arg(kLongYears);
        vierzig.commit.name = QStringLiteral("plan window after another workstation's commit, %1 years").arg(kLongYears);
        figures << vierzig.fenster << vierzig.commit;
        notiz += vierzig.notiz;
    }
    // Every room shown (the workstation's row count set to all 60): the
    // window shows the rows that fit the screen.
    for (const QString& set : langDa ? QStringList{dir, lang} : QStringList{dir}) {
        StartErgebnis alleRaeume;
        withAllRoomsShown(set, [&] { alleRaeume = startMessen(set, 1, kFensterSchritte); });
        alleRaeume.fenster.name = QStringLiteral("plan window, all rooms") + (set == dir ? QString() : QStringLiteral(", %1 years").arg(kLongYears));
        figures << alleRaeume.fenster;
        notiz += alleRaeume.notiz;
    }
    std::fprintf(stderr, "%s", qPrintable(notiz));
    return figures;
}

const int registriertPlanRedraw = registerFigures("planredraw", &planRedrawFigures);

// The program's start to its painted plan, each start a new process: on the
// ten-year set and on the forty-year set.
QList<Figure> startFigures(const QString& dir)
{
    QString notiz;
    StartErgebnis zehn = startMessen(dir, kStarts, 0);
    zehn.start.name = QStringLiteral("start to plan");
    QList<Figure> figures{zehn.start};
    notiz += zehn.notiz;
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    if (QFile::exists(QDir(lang).filePath(QStringLiteral("Zentral.mdb")))) {
        StartErgebnis vierzig = startMessen(lang, kStarts, 0);
        vierzig.start.name = QStringLiteral("start to plan, %1 years").arg(kLongYears);
        figures << vierzig.start;
        notiz += vierzig.notiz;
    }
    std::fprintf(stderr, "%s", qPrintable(notiz));
    return figures;
}

const int startRegistriert = registerFigures("start", &startFigures);

} // namespace

Figure redrawNachSpeichern(const QString& dir, int laeufe, const std::function<QDate()>& speichern)
{
    DatabasePtr link;
    const int sichtbar = PlanEinrichten(dir, link);
    Aufbau a(sichtbar, periodStart());
    Figure f;
    for (int i = 0; i < laeufe; ++i) {
        const QDate von = speichern();
        f.ms << a.neuzeichnen(von.addDays(-kTage / 2));
    }
    return f;
}

Figure redrawNachOk(const QString& dir, int laeufe, const std::function<QDate()>& vorbereiten,
                    const std::function<double()>& ok)
{
    DatabasePtr link;
    const int sichtbar = PlanEinrichten(dir, link);
    Aufbau a(sichtbar, periodStart());
    Figure f;
    for (int i = 0; i < laeufe; ++i) {
        const QDate von = vorbereiten();
        a.neuzeichnen(von.addDays(-kTage / 2));
        const double okMs = ok();
        f.ms << okMs + a.nachtragen();
    }
    return f;
}

} // namespace kv::bench
