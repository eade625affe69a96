// Saving a new stay for a stored guest through the reservation editor (the
// checks, the short key, the own number, the overlap test, the write
// transaction with its re-test, the guest's usage mark), and the plan's
// redraw of the window around it right after. The stays are one night in a
// room that is free then, spread over the set; they are removed afterwards.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"
#include "reservation/Schluesselmodell.h"
#include "reservation/Ueberschneidung.h"
#include "reservation/frmReservierung.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kSaveRuns = 51;
constexpr int kSaveWarmUp = 5;

QList<Figure> saveFigures(const QString& dir)
{
    std::unique_ptr<frmReservierung> form;
    QList<qint32> geschrieben;
    qint32 gast = 0;
    Figure speichern{QStringLiteral("save"), {}};
    // What one durable commit costs on this disk right then (the save
    // commits once): an unchanged column written back in a transaction of
    // its own, taken right before each save, and the save's ratio to it,
    // pair by pair, so that a disk whose sync time jumps compares like with
    // like.
    Figure commit{QStringLiteral("bare commit"), {}};
    Figure verhaeltnis{QStringLiteral("save ratio"), {}, QStringLiteral("x")};
    qint32 commitZeile = 0;
    int lauf = 0;
    const qint64 spanne = periodStart().daysTo(periodEnd()) - 1;

    auto einSpeichern = [&]() -> QDate {
        Programmzustand& P = Prog();
        Database& d = *P.DBBelegung;
        if (!form) {
            std::size_t k = 0;
            for (Recordset r = d.openRecordset(QStringLiteral(
                     "SELECT BelegungsID, BelegungsArt FROM tbBelegArten WHERE BelegungsID <> 0 ORDER BY BelegungsID"));
                 !r.eof() && k < P.BelegArtenListe.size(); r.moveNext(), ++k)
                P.BelegArtenListe[k] = {r.field(0).toInt(), r.field(1).toString()};
            if (!P.RechnungGlobal)
                P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
            P.ResGroesse = QStringLiteral("klein");
            P.BeNummerVorsatz = QStringLiteral("R");
            P.BeNummerDatumsformat = QStringLiteral("yyyy");
            P.BeNummerLuecken = QStringLiteral("Alle");
            // A guest with stays in the set.
            gast = qint32(d.scalar(QStringLiteral("SELECT GastID FROM tblBelegung WHERE GastID IS NOT NULL "
                                                  "ORDER BY ID LIMIT 1 OFFSET 1000"))
                              .toLongLong());
            commitZeile = qint32(d.scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE GastID = ? ORDER BY ID LIMIT 1"),
                                          {gast})
                                     .toLongLong());
            P.NeueReservierung = true;
            P.VorgabeVon = periodStart();
            P.VorgabeBis = periodStart().addDays(1);
            ReservierungsAufruf a;
            a.IDAdresseVorgabe = gast;
            frmReservierung::Aufruf = a;
            form.reset(frmReservierung::Laden());
            if (!form)
                throw std::runtime_error("save: the editor did not load");
        }
        // A night and a room free then (untimed).
        QDate von;
        qint32 zimmer = 0;
        for (qint64 schritt = 0; zimmer == 0; ++schritt) {
            von = periodStart().addDays((qint64(lauf) * 89 + 17 + schritt * 7) % spanne);
            for (int z = 1; z <= kRooms && zimmer == 0; ++z)
                if (UeberschneidendeBelegungen(d, z, von, von.addDays(1)).isEmpty())
                    zimmer = z;
        }
        frmReservierung& f = *form;
        P.NeueReservierung = true;
        f.fldID->setText(QStringLiteral("0"));
        f.fldKuerzel->clear();
        f.txtBeNummer->clear();
        f.txtBeNummer_eigen->clear();
        f.fldZimmer->setEditText(P.ZimmerListe[std::size_t(zimmer - 1)].NeueNummer);
        f.fldVon->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
        f.fldBis->setText(von.addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
        BoundTextSetzen(*f.cboGastNeu, QString::number(gast));
        BoundTextSetzen(*f.cboAdrRechnung, QString::number(gast));  // no billing question
        f.cboLand->setEditText(QStringLiteral("Deutschland"));
        f.cboArt->setCurrentIndex(0);

        QElapsedTimer c;
        c.start();
        {
            Transaction tr(d);
            d.execute(QStringLiteral("UPDATE tblBelegung SET Info = Info WHERE ID = ?"), {commitZeile});
            tr.commit();
        }
        const double commitMs = double(c.nsecsElapsed()) / 1e6;

        QElapsedTimer t;
        t.start();
        f.cmdReservieren_Click();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const qint32 id = f.fldID->text().toInt();
        if (id <= 0 || P.NeueReservierung)
            throw std::runtime_error("save: the stay was not written");
        geschrieben << id;
        if (lauf >= kSaveWarmUp) {
            speichern.ms << ms;
            commit.ms << commitMs;
            verhaeltnis.ms << ms / commitMs;
        }
        ++lauf;
        return von;
    };

    Figure redraw;
    try {
        redraw = redrawNachSpeichern(dir, kSaveWarmUp + kSaveRuns, einSpeichern);
    } catch (...) {
        form.reset();
        throw;
    }
    form.reset();
    redraw.ms = redraw.ms.mid(kSaveWarmUp);
    redraw.name = QStringLiteral("redraw after save");
    std::fprintf(stderr, "save: a new stay for a stored guest among %lld reservations\n",
                 Prog().DBBelegung->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toLongLong()
                     - geschrieben.size());
    // The set as it was.
    {
        Transaction t(*Prog().DBBelegung);
        for (qint32 id : geschrieben)
            Prog().DBBelegung->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {id});
        t.commit();
    }
    Prog() = Programmzustand{};
    Workspace::instance().closeAll();
    return {speichern, redraw, commit, verhaeltnis};
}

// "Speichern" and "OK" in the shown editor: a new stay for a stored guest,
// saved with the button (to the editor painted again); then a changed remark
// and "OK" (the save, the editor closed) with the plan, showing the window
// around the stay, brought up to date after it as the main window does:
// "plan after OK" is the time from the click to the painted plan. Each run
// opens the editor anew (untimed).
QList<Figure> editorSpeichernMessen(const QString& dir, const QString& zusatz)
{
    QList<qint32> geschrieben;
    qint32 gast = 0;
    Figure speichern{QStringLiteral("save through the editor") + zusatz, {}};
    int lauf = 0;
    std::unique_ptr<frmReservierung> offen;  // the editor between "Speichern" and "OK"
    double speichernMs = 0;
    const int jahre = zusatz.isEmpty() ? kYears : kLongYears;
    const qint64 spanne = periodStart(jahre).daysTo(periodEnd(jahre)) - 1;

    auto vorbereiten = [&]() -> QDate {
        Programmzustand& P = Prog();
        Database& d = *P.DBBelegung;
        if (gast == 0) {
            std::size_t k = 0;
            for (Recordset r = d.openRecordset(QStringLiteral(
                     "SELECT BelegungsID, BelegungsArt FROM tbBelegArten WHERE BelegungsID <> 0 ORDER BY BelegungsID"));
                 !r.eof() && k < P.BelegArtenListe.size(); r.moveNext(), ++k)
                P.BelegArtenListe[k] = {r.field(0).toInt(), r.field(1).toString()};
            if (!P.RechnungGlobal)
                P.RechnungGlobal = std::make_shared<RechnungsEinstellungen>();
            P.ResGroesse = QStringLiteral("klein");
            P.BeNummerVorsatz = QStringLiteral("R");
            P.BeNummerDatumsformat = QStringLiteral("yyyy");
            P.BeNummerLuecken = QStringLiteral("Alle");
            gast = qint32(d.scalar(QStringLiteral("SELECT GastID FROM tblBelegung WHERE GastID IS NOT NULL "
                                                  "ORDER BY ID LIMIT 1 OFFSET 1000"))
                              .toLongLong());
        }
        QDate von;
        qint32 zimmer = 0;
        for (qint64 schritt = 0; zimmer == 0; ++schritt) {
            von = periodStart(jahre).addDays((qint64(lauf) * 89 + 17 + schritt * 7) % spanne);
            for (int z = 1; z <= kRooms && zimmer == 0; ++z)
                if (UeberschneidendeBelegungen(d, z, von, von.addDays(1)).isEmpty())
                    zimmer = z;
        }
        P.NeueReservierung = true;
        P.VorgabeVon = von;
        P.VorgabeBis = von.addDays(1);
        ReservierungsAufruf a;
        a.IDAdresseVorgabe = gast;
        frmReservierung::Aufruf = a;
        offen.reset(frmReservierung::Laden());
        if (!offen)
            throw std::runtime_error("save through the editor: the editor did not load");
        frmReservierung& f = *offen;
        f.fldZimmer->setEditText(P.ZimmerListe[std::size_t(zimmer - 1)].NeueNummer);
        f.fldVon->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
        f.fldBis->setText(von.addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
        BoundTextSetzen(*f.cboGastNeu, QString::number(gast));
        BoundTextSetzen(*f.cboAdrRechnung, QString::number(gast));  // no billing question
        f.cboLand->setEditText(QStringLiteral("Deutschland"));
        f.cboArt->setCurrentIndex(0);
        f.show();
        f.grab();

        QElapsedTimer t;
        t.start();
        f.cmdReservieren->click();
        f.grab();
        speichernMs = double(t.nsecsElapsed()) / 1e6;
        const qint32 id = f.fldID->text().toInt();
        if (id <= 0 || P.NeueReservierung)
            throw std::runtime_error("save through the editor: the stay was not written");
        geschrieben << id;

        f.fldInfo->setPlainText(QStringLiteral("Spätanreise"));
        return von;
    };
    auto okKlicken = [&]() -> double {
        frmReservierung& f = *offen;
        QElapsedTimer okUhr;
        okUhr.start();
        f.cmdZu->click();
        const double okMs = double(okUhr.nsecsElapsed()) / 1e6;
        if (f.isVisible())
            throw std::runtime_error("save through the editor: OK did not close the editor");
        if (lauf >= kSaveWarmUp)
            speichern.ms << speichernMs;
        ++lauf;
        return okMs;
    };

    Figure nachOk = redrawNachOk(dir, kSaveWarmUp + kSaveRuns, vorbereiten, okKlicken);
    offen.reset();
    nachOk.ms = nachOk.ms.mid(kSaveWarmUp);
    nachOk.name = QStringLiteral("plan after OK") + zusatz;
    {
        Transaction t(*Prog().DBBelegung);
        for (qint32 id : geschrieben)
            Prog().DBBelegung->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {id});
        t.commit();
    }
    Prog() = Programmzustand{};
    Workspace::instance().closeAll();
    return {speichern, nachOk};
}

QList<Figure> editorSaveFigures(const QString& dir)
{
    QList<Figure> figures = editorSpeichernMessen(dir, QString());
    const QString lang = QDir(dir).filePath(QString::fromLatin1(kLongSetFolder));
    if (QFile::exists(QDir(lang).filePath(QStringLiteral("Lokal.mdb"))))
        figures += editorSpeichernMessen(lang, QStringLiteral(", %1 years").arg(kLongYears));
    return figures;
}

} // namespace

const int speichernRegistriert = registerFigures("save", &saveFigures, true);
const int editorSpeichernRegistriert = registerFigures("editorsave", &editorSaveFigures);

} // namespace kv::bench
