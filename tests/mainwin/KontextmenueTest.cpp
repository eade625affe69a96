// The reservation context menu of the plan: its entries as the cell and the
// settings set them up, opening the reservation under the pointer, and what
// the invoice, payment, overview and status entries hand over.
#include "tests/mainwin/Hauptfenstertest.h"

#include "platform/db/Database.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

using namespace kv;

namespace {

// Drives the reservation context menu of a loaded main window and compares what reaches the
// recording hooks. ladenMitAufenthalten fills the local database, loads the window and points the
// invoice, payment and overview hooks at the three lists. zeigeAuf then writes the hover state and
// returns the cell index that subZellenMenue and subZellenReservierungenOeffnen take. imMenue has
// to be called before the menu opens, because it only queues the work on the popup. Prog() is
// state shared with the window, so switches are set before the call under test.
class Kontextmenue : public Hauptfenstertest {
public:
    // Stay 21 (room 1) and offer 22 (room 2), 05.03.–08.03.2024; 21's guest
    // is address 7.
    frmMain* ladenMitAufenthalten()
    {
        betriebsbereit();
        // The kinds are replaced as a whole, so 1 and 3 are the only ones left: stay 21 is entered
        // with kind 1, offer 22 with kind 3.
        lokal->execute(QStringLiteral("DELETE FROM tbBelegArten"));
        for (const auto& [id, name] : {std::pair{1, "Übernachtung"}, std::pair{3, "Angebot"}})
            lokal->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                           {id, QString::fromUtf8(name)});
        lokal->execute(QStringLiteral("INSERT INTO Address (ID, LastName, FirstName) VALUES (7, 'Berg', 'Anna')"));
        for (const auto& [id, zimmer, art] : {std::tuple{21, 1, 1}, std::tuple{22, 2, 3}})
            lokal->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Belegungsart, "
                                          "Gelöscht, Checked, Abgerechnet) VALUES (?, ?, ?, ?, 7, ?, 0, 0, 0)"),
                           {id, zimmer, QDate(2024, 3, 5), QDate(2024, 3, 8), art});
        // Queued before laden(), because the question comes up while the window loads.
        antworten->reply(MsgResult::No);  // the offer that began before today stays
        frmMain* f = laden();
        // The old answers are destroyed before their successor is constructed; a plain assignment
        // would construct the new object first. The fresh one has shown nothing yet, so later
        // counts leave out the question from loading.
        antworten.reset();
        antworten = std::make_unique<TestAnswers>();
        PlanFenster().Rechnung = [this](qint32 id, bool angebot) { rechnungen << qMakePair(id, angebot); };
        // A payment call without a reservation ID is recorded as 0, so it still shows up in the
        // list.
        PlanFenster().Zahlung = [this](const ZahlungAufruf& a) { zahlungen << a.IDBelegungbeiTeilzahlung.value_or(0); };
        PlanFenster().ZahlungAdr = [this](const ZahlungAdrAufruf& a) { uebersichten << a; };
        return f;
    }

    // The pointer over reservation `id`: the hover state the menu reads;
    // returns the index of its cell.
    int zeigeAuf(frmMain* f, qint32 id, const QString& rechnungsadresse = QStringLiteral("0"))
    {
        const auto& zellen = f->Raster()->ZellenListe;
        for (std::size_t i = 0; i < zellen.size(); ++i) {
            // The first cell with this ID is taken; later cells of the same reservation are not
            // looked at.
            if (zellen[i].ID != id)
                continue;
            PlanMaus& m = f->Maus();
            m.txtIDBelegung = QString::number(id);
            m.txtIDAdrReservierung = QString::number(zellen[i].GastID);
            m.txtIdAdrRechnung = rechnungsadresse;
            // The hover state and the returned index name the same cell, so a test may pass the
            // index on and rely on both agreeing.
            m.txtAktIndex = QString::number(i);
            m.txtIDZimmer = QString::number(zellen[i].Zimmernummer);
            return int(i);
        }
        ADD_FAILURE() << "no cell of reservation " << id;
        // ADD_FAILURE does not stop the test, so the caller goes on with -1, which is no index
        // into ZellenListe.
        return -1;
    }

    // Works the menu while it is popped up, then closes it.
    void imMenue(frmMain* f, std::function<void(QMenu&)> arbeit)
    {
        // A zero timer fires once an event loop runs, here while the menu is up. arbeit is copied
        // into the lambda since imMenue has returned by then; whatever arbeit captured by
        // reference must still exist. With f as context the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, f, [f, arbeit] {
            QMenu& m = *f->mnuKontRes;
            EXPECT_TRUE(m.isVisible());
            arbeit(m);
            m.close();
        });
    }

    QList<QPair<qint32, bool>> rechnungen;
    QList<qint32> zahlungen;
    QList<ZahlungAdrAufruf> uebersichten;
};

} // namespace

TEST_F(Kontextmenue, EintraegeFolgenZelleUndEinstellungen)
{
    frmMain* f = ladenMitAufenthalten();
    ASSERT_NE(f, nullptr);
    // The two cases differ in all settings: 21 is a stay without invoice address and with the
    // status in the hover text, 22 an offer with invoice address 5 and without that status.
    const struct {
        qint32 id;
        QString rechnungsadresse;
        bool statusImHover;
        bool angebot;
    } faelle[] = {{21, QStringLiteral("0"), true, false}, {22, QStringLiteral("5"), false, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.id);
        const int index = zeigeAuf(f, fall.id, fall.rechnungsadresse);
        Prog().Waesche.ZahlstatusAnzeigen = fall.statusImHover;
        plan::Beschriftung& k = f->Raster()->lblKuerzel;
        // The menu is expected 300 twips right of this label's left edge and level with its top:
        // 1000 + 300 = 1300 and 900, the point compared below.
        k.Left = 1000;
        k.Top = 900;
        imMenue(f, [&](QMenu&) {
            EXPECT_EQ(f->mnuKontAdrRechnung->isEnabled(), fall.rechnungsadresse != "0");
            // The status entry appears only when the hover text does not already show the status.
            EXPECT_EQ(f->mnuKontStatus->isVisible(), !fall.statusImHover);
            EXPECT_EQ(f->mnuKontRechnung->text(), fall.angebot ? "A&ngebot" : "R&echnungen");
            for (QAction* a : {f->mnuKontZahlungen, f->mnuKontCheckIn, f->mnuKontCheck_aus})
                EXPECT_EQ(a->isEnabled(), !fall.angebot) << a->objectName().toStdString();
            f->mnuKontRechnung->trigger();
        });
        f->subZellenMenue(0, 0, index);
        EXPECT_EQ(f->KontextmenueOrt, f->Raster()->mapTo(f, f->Raster()->pixel(1300, 900, 1, 1).topLeft()));
        // last() needs a non-empty list, so an invoice that never arrived has to end the test
        // here.
        ASSERT_FALSE(rechnungen.isEmpty());
        EXPECT_EQ(rechnungen.last(), qMakePair(fall.id, fall.angebot));
        EXPECT_FALSE(Prog().ReservierungGeoeffnet);
    }
    EXPECT_EQ(rechnungen.size(), 2);
}

TEST_F(Kontextmenue, RechteMaustasteOeffnetSofortUndEinOffenerEditorSperrt)
{
    frmMain* f = ladenMitAufenthalten();
    ASSERT_NE(f, nullptr);
    const int index = zeigeAuf(f, 21);
    // With this setting the right click skips the menu and goes straight to the reservation, so no
    // imMenue is armed.
    Prog().Waesche.RechteMaustaste = QStringLiteral("WAHR");
    f->subZellenMenue(0, 0, index);
    ASSERT_EQ(aufrufe.size(), 1);
    EXPECT_EQ(aufrufe.at(0).lnIdBelegung, 21);
    EXPECT_FALSE(f->mnuKontRes->isVisible());

    // While the editor is loaded a right click does nothing.
    Prog().ReservierungGeoeffnet = true;
    f->subZellenMenue(0, 0, index);
    EXPECT_EQ(aufrufe.size(), 1);
    EXPECT_TRUE(Prog().ReservierungGeoeffnet);
}

TEST_F(Kontextmenue, NurDieLetzteZeileGibtIhreReservierungenUndIhrDatumMit)
{
    frmMain* f = ladenMitAufenthalten();
    ASSERT_NE(f, nullptr);
    const int index = zeigeAuf(f, 21);
    const ZellenEintrag& zelle = f->Raster()->ZellenListe[std::size_t(index)];
    // The same cell is opened twice and only txtLetztesZimmer changes in between. The first call
    // hands over no list; once the cell's room counts as the last one, its IDListe goes along and
    // its date becomes both default dates.
    f->subZellenReservierungenOeffnen(index);
    f->txtLetztesZimmer = f->Maus().txtIDZimmer;
    f->subZellenReservierungenOeffnen(index);
    ASSERT_EQ(aufrufe.size(), 2);
    EXPECT_EQ(aufrufe.at(0).sUeberhang, "");
    EXPECT_EQ(aufrufe.at(1).sUeberhang, zelle.IDListe);
    EXPECT_EQ(aufrufe.at(1).lnIdBelegung, 21);
    EXPECT_EQ(aufrufe.at(1).IDAdresseVorgabe, 0);
    EXPECT_EQ(Prog().VorgabeVon, zelle.DatumWert);
    EXPECT_EQ(Prog().VorgabeBis, zelle.DatumWert);
    EXPECT_FALSE(Prog().NeueReservierung);
}

TEST_F(Kontextmenue, ZahlungenUebersichtenUndStatus)
{
    frmMain* f = ladenMitAufenthalten();
    ASSERT_NE(f, nullptr);
    // Block booking 4 joins stay and offer. The payment is still called for 21 alone, while the
    // list in Prog() names both, "21,22".
    lokal->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (4, 21), (4, 22)"));
    zeigeAuf(f, 21, QStringLiteral("9"));
    f->mnuKontZahlungen->trigger();
    f->mnuKontResAdresse->trigger();
    f->mnuKontAdrRechnung->trigger();
    f->mnuKontStatus->trigger();
    EXPECT_EQ(zahlungen, QList<qint32>{21});
    EXPECT_EQ(Prog().ZahlungBelegungsListe, "21,22");
    EXPECT_EQ(Prog().ZahlungBezugsfeld, "IDBelegung");
    EXPECT_TRUE(Prog().ZahlungNeuAnlegen);
    ASSERT_EQ(uebersichten.size(), 2);
    // The first overview takes the guest's address 7, the second the invoice address 9 given to
    // zeigeAuf.
    EXPECT_EQ(uebersichten[0].IDAdresse, 7);
    EXPECT_EQ(uebersichten[1].IDAdresse, 9);
    EXPECT_EQ(uebersichten[1].IDBelegung, 21);
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, "Status: Offen");
    EXPECT_EQ(antworten->shown().at(0).caption, Caption());
    EXPECT_EQ(antworten->shown().at(0).style, MsgStyle());

    // Without a reservation under the pointer nothing opens.
    f->Maus().txtIDBelegung = QStringLiteral("0");
    f->mnuKontZahlungen->trigger();
    f->mnuKontResAdresse->trigger();
    // Both counts are still those of the first round, one payment and two overviews.
    EXPECT_EQ(zahlungen.size(), 1);
    EXPECT_EQ(uebersichten.size(), 2);
}

TEST_F(Kontextmenue, RechteTasteAufDemKuerzelZeigtDasMenue)
{
    frmMain* f = ladenMitAufenthalten();
    ASSERT_NE(f, nullptr);
    zeigeAuf(f, 21);
    plan::Beschriftung& k = f->Raster()->lblKuerzel;
    // The label now covers 2000 to 3200 by 1200 to 1392 twips, so the press at 2100, 1250 falls
    // inside it.
    k.Geladen = k.Visible = true;
    k.Left = 2000;
    k.Top = 1200;
    k.Width = 1200;
    k.Height = 192;
    bool gezeigt = false;
    imMenue(f, [&](QMenu&) { gezeigt = true; });
    const QPointF ort = f->Raster()->pixel(2100, 1250, 1, 1).topLeft();
    QMouseEvent druck(QEvent::MouseButtonPress, ort, f->Raster()->mapToGlobal(ort), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f->Raster(), &druck);
    // sendEvent delivers at once, so the menu has been shown and closed by the time it returns.
    // The release that follows must trigger no entry: no invoice and no message.
    EXPECT_TRUE(gezeigt);
    QMouseEvent los(QEvent::MouseButtonRelease, ort, f->Raster()->mapToGlobal(ort), Qt::RightButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(f->Raster(), &los);
    EXPECT_TRUE(rechnungen.isEmpty());
    EXPECT_TRUE(antworten->shown().isEmpty());
}
