// The editor's state row (check-in/check-out toggle and today button, the
// settled and paid buttons, the guard of a settled reservation), its links
// to the invoice editor, the payment dialog and the account overviews, and
// the menu items of its size default, printing and old-data settling.
#include "common/Planfenster.h"
#include "reservation/Schluesselmodell.h"
#include "reservation/Status.h"
#include "tests/reservation/Editorfixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

using namespace kv;
using namespace kv::reservierung;

namespace {

// Compared word for word with the message box, so the wording here and in the editor must change
// together.
const QString kGleich = QStringLiteral(
    "Das Anfangs- und Enddatum würde durch diesen Vorgang gleichgesetzt. Bitte korrigieren Sie den Eintrag.");

// One recorded call of the invoice hook: the reservation it was opened for, and whether it was
// opened as an offer.
struct Rechnungsaufruf {
    qint32 id;
    bool angebot;
};

// Swaps the window hooks in the shared PlanFenster() for recorders. A click on the form then
// leaves an entry in one of the vectors instead of opening another window, and the tests read
// those vectors together with the database row, the form's fields and the messages in antworten.
class Status : public Editorfixture {
public:
    void SetUp() override
    {
        Editorfixture::SetUp();
        // The copy has to be taken before the assignments below. Taken later, it would hold the
        // recorders, and TearDown would leave hooks behind that point to a destroyed fixture.
        gespeichert = PlanFenster();
        // Besides recording, the hook can play an invoice editor that stores another invoice
        // address: with rechnungsadresse set, it writes that ID into the row while the form is
        // still waiting for the call to return.
        PlanFenster().Rechnung = [this](qint32 id, bool angebot) {
            rechnungen.push_back({id, angebot});
            if (rechnungsadresse != 0)
                db->execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = ? WHERE ID = ?"),
                            {rechnungsadresse, id});
        };
        // A call that names no reservation is recorded as 0, so it still counts as a call and
        // shows up in a comparison of the IDs.
        PlanFenster().Zahlung = [this](const ZahlungAufruf& a) { zahlungen.push_back(a.IDBelegungbeiTeilzahlung.value_or(0)); };
        PlanFenster().ZahlungAdr = [this](const ZahlungAdrAufruf& a) { uebersichten.push_back(a); };
    }
    void TearDown() override
    {
        // The recorders capture this, so they must be out of the shared object before the fixture
        // goes away.
        PlanFenster() = gespeichert;
        Editorfixture::TearDown();
    }

    // A firm stay 10.08.–14.08.2025 in room 4 at 50,00 a night, not checked
    // in, open; Berg is its guest.
    qint32 aufenthalt(const QString& kuerzel = QStringLiteral("Berg10"), int art = 1)
    {
        // Written straight to the table, past the editor's own save. The figures agree with each
        // other: 10.08. to 14.08. is 4 nights, and 4 x 50 gives the 200. An art of 3 makes the
        // same stay an offer.
        db->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, Preis, "
                                   "PreisProNacht, AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, Gelöscht, "
                                   "Checked, Abgerechnet) VALUES (4, ?, ?, ?, ?, 200, 50, 4, 2, ?, 0, 0, 0)"),
                    {QDate(2025, 8, 10), QDate(2025, 8, 14), adresse("Berg"), kuerzel, art});
        // Must follow the insert directly, as another insert on this connection would replace the
        // value.
        return qint32(db->lastInsertId());
    }
    // The column name is put into the SQL text because a placeholder can only stand for a value;
    // the ID is bound. A NULL also comes back as 0, so an expected 0 does not tell the two apart.
    int feld(const char* spalte, qint32 id)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM tblBelegung WHERE ID = ?").arg(QString::fromUtf8(spalte)), {id})
            .toInt();
    }
    // Sets the program's clock, with month and year fixed to those of the stay from aufenthalt();
    // only the day varies. Call it before cmdHeute_Click, which takes its date from this clock.
    void heute(int tag) { UhrStellen(QDateTime(QDate(2025, 8, tag), QTime(9, 0))); }
    // Opens the form for a reservation that has no row yet. The program state and Aufruf are
    // filled before Laden(), and Aufruf is emptied first so that no field of an earlier call
    // remains. The form belongs to the fixture; the returned pointer ends with the next reset of
    // form.
    frmReservierung* neu()
    {
        Programmzustand& P = Prog();
        P.NeueReservierung = true;
        P.VorgabeVon = QDate(2025, 9, 5);
        P.VorgabeBis = QDate(2025, 9, 8);
        P.AktuelleBelegungsart = 1;
        frmReservierung::Aufruf = {};
        frmReservierung::Aufruf.lnIDzimmer = 3;
        form.reset(frmReservierung::Laden());
        return form.get();
    }

    Planfenster gespeichert;
    std::vector<Rechnungsaufruf> rechnungen;
    std::vector<qint32> zahlungen;
    std::vector<ZahlungAdrAufruf> uebersichten;
    // 0 means that the invoice hook only records and leaves the row as it is.
    qint64 rechnungsadresse = 0;
};

} // namespace

// Tests the rule alone, without form or database. A check-in moves the arrival to the check date
// and needs a date before the departure; a check-out moves the departure and needs a date after
// the arrival. Afterwards the check date stands on the end that the next toggle would move.
TEST(CheckUmschalten, BewegtEinDatumUndVerweigertEinenAufenthaltOhneNacht)
{
    const QString von = QStringLiteral("10.08.2025"), bis = QStringLiteral("14.08.2025");
    // The expected dates are written out per case. With 12.08. on a check-in, Von becomes 12.08.
    // and the check date jumps to the departure, 14.08. The case "14.08.25" shows that dates are
    // compared and not texts: the short year still meets the departure.
    const struct {
        bool eingecheckt;
        const char* check;
        bool verweigert;
        const char* neuVon;
        const char* neuBis;
        const char* neuCheck;
    } faelle[] = {
        {false, "10.08.2025", false, "10.08.2025", "14.08.2025", "14.08.2025"},  // plain toggle
        {false, "12.08.2025", false, "12.08.2025", "14.08.2025", "14.08.2025"},  // today button
        {false, "14.08.25", true, "10.08.2025", "14.08.2025", "10.08.2025"},     // on the departure
        {false, "20.08.2025", true, "10.08.2025", "14.08.2025", "10.08.2025"},   // after it
        {true, "14.08.2025", false, "10.08.2025", "14.08.2025", "10.08.2025"},
        {true, "13.08.2025", false, "10.08.2025", "13.08.2025", "10.08.2025"},
        {true, "10.08.2025", true, "10.08.2025", "14.08.2025", "14.08.2025"},    // on the arrival
        {true, "01.08.2025", true, "10.08.2025", "14.08.2025", "14.08.2025"},    // before it
        {false, "", false, "", "14.08.2025", "14.08.2025"},                      // no date: moved as it stands
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.check);
        const Checkwechsel w = CheckUmschalten(f.eingecheckt, QString::fromUtf8(f.check), von, bis);
        EXPECT_EQ(w.Verweigert, f.verweigert);
        // A refusal keeps the state, anything else flips it.
        EXPECT_EQ(w.Eingecheckt, f.verweigert ? f.eingecheckt : !f.eingecheckt);
        EXPECT_EQ(w.Von, QString::fromUtf8(f.neuVon));
        EXPECT_EQ(w.Bis, QString::fromUtf8(f.neuBis));
        // A refusal also puts the check date back on the end it belongs to: 20.08. on a check-in
        // returns to the arrival, 10.08., and 01.08. on a check-out returns to the departure,
        // 14.08.
        EXPECT_EQ(w.CheckDatum, QString::fromUtf8(f.neuCheck));
    }
}

TEST_F(Status, UmschalterSchreibtDenZustandSofortUndLaesstDieDaten)
{
    const qint32 id = aufenthalt();
    frmReservierung* r = oeffnen(id);
    ASSERT_NE(r, nullptr);
    // The premise of this test: the check date starts on the arrival, so the toggle "moves" Von to
    // the day it already has and the dates stay.
    ASSERT_EQ(r->fldCheckDatum->text(), r->fldVon->text());
    r->lbChecked_Click();
    // Read from the database without any save in between: the toggle writes the state itself.
    EXPECT_EQ(feld("Checked", id), 1);
    EXPECT_EQ(r->lbChecked->text(), "&Checked in");
    EXPECT_EQ(frmReservierung::Farbe(r->lbChecked), FarbeGruen);
    EXPECT_EQ(frmReservierung::Farbe(r->cmdHeute), FarbeGruen);
    EXPECT_EQ(r->fldVon->text(), "10.08.2025");
    EXPECT_EQ(r->fldBis->text(), "14.08.2025");
    EXPECT_EQ(r->fldCheckDatum->text(), "14.08.2025");

    // Checking out an unpaid stay offers the invoice; No leaves the rest done.
    antworten->reply(MsgResult::No);
    // The check date now stands on the departure, so this check-out keeps Bis as well.
    r->lbChecked_Click();
    EXPECT_EQ(feld("Checked", id), 0);
    EXPECT_EQ(r->lbChecked->text(), "&Checked out");
    EXPECT_EQ(frmReservierung::Farbe(r->cmdHeute), FarbeHellrot);
    EXPECT_EQ(r->fldBis->text(), "14.08.2025");
    EXPECT_EQ(r->fldCheckDatum->text(), "10.08.2025");
    // One message over both clicks, so the check-in asked nothing.
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, "Rechnung jetzt drucken?");
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("check out")));
    EXPECT_EQ(antworten->shown().at(0).style, MsgStyle(MsgButtons::YesNo));
    EXPECT_TRUE(rechnungen.empty());
}

// Follows one stay through two moves at 50,00 a night: arrival on 12.08. leaves 2 nights and
// 100,00, departure on 13.08. leaves 1 night and 50,00.
TEST_F(Status, HeuteVerschiebtDasDatumUndDerPreisFolgt)
{
    const qint32 id = aufenthalt();
    heute(12);
    frmReservierung* r = oeffnen(id);
    ASSERT_NE(r, nullptr);
    r->cmdHeute_Click();
    EXPECT_EQ(feld("Checked", id), 1);
    EXPECT_EQ(r->fldVon->text(), "12.08.2025");
    EXPECT_EQ(r->fldResTage->text(), "2");
    EXPECT_EQ(r->fldPreis->text(), "100,00");
    // Only the state is stored at once. The moved date and the new price are still unsaved and
    // mark the form as changed.
    EXPECT_EQ(r->Aenderung->text(), "Ja");

    // The check-out a day later: Yes saves the moved stay, with its new
    // price, before the invoice editor opens.
    heute(13);
    r->cboLand->setEditText(QStringLiteral("Deutschland"));
    // The answer has to be queued before the click, because the question is asked and answered
    // within it.
    antworten->reply(MsgResult::Yes);
    r->cmdHeute_Click();
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Rechnung jetzt drucken?")});
    EXPECT_EQ(r->fldBis->text(), "13.08.2025");
    EXPECT_EQ(r->fldPreis->text(), "50,00");
    EXPECT_EQ(feld("Checked", id), 0);
    ASSERT_EQ(rechnungen.size(), 1u);
    EXPECT_EQ(rechnungen[0].id, id);
    EXPECT_FALSE(rechnungen[0].angebot);
    // Joins the three columns so that one comparison covers them all. A NULL in one of them would
    // make the whole text NULL and fail the test.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Von || ' ' || Bis || ' ' || Preis FROM tblBelegung WHERE ID = ?"),
                         {id})
                  .toString(),
              "2025-08-12 2025-08-13 50.0");
}

// The days 14 and 10 are the limits: a stay that would begin and end on the same day is refused
// just like one in the wrong order.
TEST_F(Status, EinAufenthaltOhneNachtWirdVerweigert)
{
    // Check-in on or after the departure, check-out on or before the arrival.
    const struct {
        bool eingecheckt;
        int tag;
    } faelle[] = {{false, 14}, {false, 20}, {true, 10}, {true, 5}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.tag);
        // The rows of earlier cases stay in the table, so each case gets its own Kürzel, such as
        // Berg014 or Berg110.
        const qint32 id = aufenthalt(QStringLiteral("Berg%1%2").arg(int(f.eingecheckt)).arg(f.tag));
        // Set before the form is opened, so that it loads the stay in the state under test.
        db->execute(QStringLiteral("UPDATE tblBelegung SET Checked = ? WHERE ID = ?"), {f.eingecheckt, id});
        heute(f.tag);
        antworten.reset();
        antworten.reset();
    antworten = std::make_unique<TestAnswers>();
        frmReservierung* r = oeffnen(id);
        ASSERT_NE(r, nullptr);
        r->cmdHeute_Click();
        EXPECT_EQ(antworten->shownTexts(), QStringList{kGleich});
        EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Kalvora")));
        EXPECT_EQ(feld("Checked", id), int(f.eingecheckt));
        EXPECT_EQ(r->fldVon->text(), "10.08.2025");
        EXPECT_EQ(r->fldBis->text(), "14.08.2025");
        EXPECT_EQ(r->fldCheckDatum->text(), f.eingecheckt ? "14.08.2025" : "10.08.2025");
        // A refused move leaves nothing to save.
        EXPECT_EQ(r->Aenderung->text(), "Nein");
    }
}

// An offer can be neither checked in nor moved to today, whichever of the two buttons is used; the
// row and the check date stay untouched.
TEST_F(Status, EinAngebotVerlangtZuerstEineAndereBelegungsart)
{
    const qint32 id = aufenthalt(QStringLiteral("Berg10"), 3);
    frmReservierung* r = oeffnen(id);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->cboArt->currentText(), "Angebot");
    r->lbChecked_Click();
    r->cmdHeute_Click();
    // The message names the field by its label on the form, so the expected text is built from the
    // label too.
    const QString text = QStringLiteral("Bitte ändern Sie zunächst das Feld ") + r->lbArt->text() + QStringLiteral(".");
    EXPECT_EQ(antworten->shownTexts(), (QStringList{text, text}));
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Angebot/Status")));
    EXPECT_EQ(feld("Checked", id), 0);
    EXPECT_EQ(r->fldCheckDatum->text(), "10.08.2025");

    // The invoice button opens the invoice editor for an offer.
    r->cmdRechnung_Click();
    ASSERT_EQ(rechnungen.size(), 1u);
    EXPECT_TRUE(rechnungen[0].angebot);
}

// Once Abgerechnet is set, edits in the fields no longer mark the form as changed, and the date
// button refuses. The paid button still works, and its target depends on whether a document line
// exists.
TEST_F(Status, AbgerechneteReservierungGiltNieAlsGeaendert)
{
    const qint32 id = aufenthalt();
    db->execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1, Info = 'alt' WHERE ID = ?"), {id});
    frmReservierung* r = oeffnen(id);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(frmReservierung::Farbe(r->cmdAbgerechnet), FarbeGruen);
    r->fldInfo->setPlainText(QStringLiteral("neu"));
    r->fldPreis->setText(QStringLiteral("1,00"));
    EXPECT_EQ(r->Aenderung->text(), "Nein");

    r->cmdHeute_Click();
    EXPECT_EQ(antworten->shownTexts(),
              QStringList{QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Sie können das Datum nicht "
                                         "mehr ändern, ohne die Rechnung zu stornieren.")});
    // Settled without document lines: the paid button opens the invoice
    // editor on the stored row, nothing is saved first.
    r->Aenderung->setText(QStringLiteral("Ja"));
    // The form shows "neu" and is marked as changed by hand, yet the row must keep "alt": this is
    // what proves that the button does not save.
    r->cmdBezahlt_Click();
    ASSERT_EQ(rechnungen.size(), 1u);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Info FROM tblBelegung WHERE ID = ?"), {id}).toString(), "alt");
    EXPECT_TRUE(zahlungen.empty());
    // With a document line it opens the payments.
    db->execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDBelegung) VALUES (7, ?)"), {id});
    // The same button as before; only the new row in tbRechnungen_zu_Posten sends it to the
    // payments.
    r->cmdBezahlt_Click();
    EXPECT_EQ(zahlungen, std::vector<qint32>{id});
    EXPECT_TRUE(r->cmdRechnung->isEnabled());
}

// Each of the three buttons refuses with a text of its own, and the list below expects them in the
// order of the clicks.
TEST_F(Status, NieGespeichertNennenRechnungZahlungenUndBezahltDenGrund)
{
    frmReservierung* r = neu();
    ASSERT_NE(r, nullptr);
    // With no change pending, it is the missing row alone that makes the buttons refuse.
    r->Aenderung->setText(QStringLiteral("Nein"));
    r->cmdRechnung_Click();
    r->cmdZahlDetails_Click();
    r->cmdBezahlt_Click();
    EXPECT_EQ(antworten->shownTexts(), (QStringList{QStringLiteral("Bitte speichern Sie zunächst die Reservierung."),
                                                    QStringLiteral("Bitte speichern Sie zunächst die Daten der "
                                                                   "Reservierung."),
                                                    QStringLiteral("Bitte speichern Sie zunächst die Daten.")}));
    EXPECT_EQ(antworten->shown().at(1).style, MsgStyle(MsgIcon::Information));
    EXPECT_TRUE(rechnungen.empty());
    EXPECT_TRUE(zahlungen.empty());
    EXPECT_TRUE(r->cmdRechnung->isEnabled());
    // Unpaid and open: the paid button of a stored stay names what is open
    // and opens the invoice editor.
    const qint32 id = aufenthalt();
    r = oeffnen(id);
    // Drops the messages collected so far. The reset comes first because the assignment alone
    // would build the new object while the old one still exists.
    antworten.reset();
    antworten = std::make_unique<TestAnswers>();
    r->cmdBezahlt_Click();
    EXPECT_EQ(antworten->shownTexts(),
              QStringList{QStringLiteral("Es wurden noch nicht alle Posten dieser Reservierung abgerechnet.")});
    EXPECT_EQ(antworten->shown().at(0).style, MsgStyle(MsgIcon::Critical));
    // Still the first entry: the clicks on the unsaved reservation added none.
    EXPECT_EQ(rechnungen.size(), 1u);
}

// Covers both directions of the link: the form's changes reach the row before the invoice editor
// opens, and what the invoice editor stores comes back into the form.
TEST_F(Status, RechnungSpeichertZuerstUndZeigtDieNeueRechnungsadresse)
{
    const qint32 id = aufenthalt();
    frmReservierung* r = oeffnen(id);
    ASSERT_NE(r, nullptr);
    // A flag left by an earlier command must not send the stay into the
    // waiting position: the stay has a room.
    Prog().InWarteposition = true;
    r->cboLand->setEditText(QStringLiteral("Deutschland"));
    r->fldInfo->setPlainText(QStringLiteral("Balkon"));
    ASSERT_EQ(r->Aenderung->text(), "Ja");
    // Set after the form was loaded, so the box can show this address only if the form reads the
    // row again once the hook returns.
    rechnungsadresse = adresse("Adler");
    r->cmdRechnung_Click();
    ASSERT_EQ(rechnungen.size(), 1u);
    EXPECT_FALSE(rechnungen[0].angebot);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Info FROM tblBelegung WHERE ID = ?"), {id}).toString(), "Balkon");
    EXPECT_EQ(feld("Gelöscht", id), 0);
    EXPECT_EQ(feld("Zimmernummer", id), 4);
    EXPECT_FALSE(Prog().InWarteposition);
    EXPECT_EQ(BoundText(*r->cboAdrRechnung), QString::number(rechnungsadresse));
    // Taking over the new address must not count as a change by the user.
    EXPECT_EQ(r->Aenderung->text(), "Nein");
    EXPECT_TRUE(r->cmdRechnung->isEnabled());

    // An emptied room box is saved into the waiting position and invoiced
    // as an offer.
    r->fldZimmer->setCurrentIndex(-1);
    // The room is gone both as a selection and as text.
    r->fldZimmer->setEditText(QString());
    r->Aenderung->setText(QStringLiteral("Ja"));
    r->cmdRechnung_Click();
    ASSERT_EQ(rechnungen.size(), 2u);
    // The stay is still of Belegungsart 1, so here it is the missing room that makes it an offer.
    EXPECT_TRUE(rechnungen[1].angebot);
    // Gelöscht = 1 is how the row shows the waiting position; after the first save above it was 0.
    EXPECT_EQ(feld("Gelöscht", id), 1);
}

// The payment dialog gets the IDs of the whole block as one list, whichever member is open, and a
// stay outside a block gets just its own.
TEST_F(Status, ZahlungenBekommenAlleMitgliederDerBlockbuchung)
{
    const qint32 a = aufenthalt(QStringLiteral("BlockA"));
    const qint32 einzeln = aufenthalt(QStringLiteral("Einzeln"));
    const qint32 b = speichern(QStringLiteral("BlockB"), 5);
    const qint32 c = speichern(QStringLiteral("BlockC"), 6);
    // Entered out of order on purpose: the list must come out as a, b, c. The stay einzeln was
    // created between a and b and must not slip in.
    for (qint32 m : {c, a, b})
        db->execute(QStringLiteral("INSERT INTO tbBlockbuchung (IDBlockbuchung, IDBelegung) VALUES (9, ?)"), {m});
    const struct {
        qint32 id;
        QString liste;
    } faelle[] = {{b, QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(c)}, {einzeln, QString::number(einzeln)}};
    for (const auto& f : faelle) {
        frmReservierung* r = oeffnen(f.id);
        ASSERT_NE(r, nullptr);
        Programmzustand& P = Prog();
        // Values unlike the expected ones, so that the checks below prove that the click itself
        // sets both.
        P.ZahlungVorgabeID = 5;
        P.ZahlungNeuAnlegen = false;
        r->cmdZahlDetails_Click();
        ASSERT_FALSE(zahlungen.empty());
        EXPECT_EQ(zahlungen.back(), f.id);
        EXPECT_EQ(P.ZahlungBelegungsListe, f.liste);
        EXPECT_EQ(P.ZahlungBezugsfeld, "IDBelegung");
        EXPECT_EQ(P.ZahlungVorgabeID, 0);
        EXPECT_TRUE(P.ZahlungNeuAnlegen);
    }
    // The same list from one of the block's items.
    db->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo) VALUES (?, 'Sekt')"), {c});
    const qint32 posten = qint32(db->lastInsertId());
    // Left at 0, so the block has to be found through the item's row.
    qint32 belegung = 0;
    EXPECT_EQ(RechnungGlobal().AlleBelegungenAufListen(belegung, posten), faelle[0].liste);
}

TEST_F(Status, KontouebersichtenFuerGastUndRechnungsadresse)
{
    // This stay has different addresses for guest and invoice, Berg and Zorn, so a mix-up of the
    // two menu items would show.
    const qint32 id = speichern(QStringLiteral("Konto"));
    frmReservierung* r = oeffnen(id);
    ASSERT_NE(r, nullptr);
    r->mnuRechnungAdr->trigger();
    r->mnuRechnungsadresse->trigger();
    ASSERT_EQ(uebersichten.size(), 2u);
    EXPECT_EQ(uebersichten[0].IDAdresse, adresse("Berg"));
    EXPECT_EQ(uebersichten[1].IDAdresse, adresse("Zorn"));
    EXPECT_EQ(uebersichten[1].IDBelegung, id);

    BoundTextSetzen(*r->cboGastNeu, QString());
    BoundTextSetzen(*r->cboAdrRechnung, QString());
    r->mnuRechnungAdr->trigger();
    r->mnuRechnungsadresse->trigger();
    // Without an address no overview opens; the count stays at the two calls from above.
    EXPECT_EQ(uebersichten.size(), 2u);
    EXPECT_EQ(antworten->shownTexts(),
              (QStringList{QStringLiteral("Wählen Sie einen Eintrag im Feld 'Nachname'."),
                           QStringLiteral("Wählen Sie einen Eintrag im Feld 'Rechnungsadresse'.")}));
}

TEST_F(Status, GroessenvorgabeUndDruckDesFensters)
{
    // The size default is kept in the sample database, so the program is pointed at the test's own
    // one, and the test reads it back through a connection of its own.
    Prog().PfadBeispielDB = pfade.sample;
    db::DatabasePtr arbeitsplatz = db::Workspace::instance().openDatabase(pfade.sample, databasePassword());
    // Starts without the entry: the first trigger has to create it and the second to change it,
    // which the count of 1 confirms at the end.
    arbeitsplatz->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Res_Groesse'"));
    // Asks the table anew on every call, so it sees what the menu item has just written.
    auto vorgabe = [&] {
        return arbeitsplatz->scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = 'Res_Groesse'"))
            .toString();
    };
    frmReservierung* r = oeffnen(aufenthalt());
    ASSERT_NE(r, nullptr);
    ASSERT_FALSE(r->IstGross());
    r->mnuGroesse->trigger();
    EXPECT_EQ(vorgabe(), "klein");
    // Switches the window to its large size; the menu item stores whatever size the window has at
    // that moment.
    r->cmdGroesser_Click(0);
    r->mnuGroesse->trigger();
    EXPECT_EQ(vorgabe(), "gross");
    EXPECT_EQ(Prog().ResGroesse, "gross");
    EXPECT_EQ(arbeitsplatz->scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Res_Groesse'"))
                  .toInt(),
              1);

    // Printing goes to the printer and leaves the button face, also after white.
    QTemporaryDir ordner;
    // Prints into a PDF file, so no real printer is needed, and the temporary directory removes it
    // afterwards. The hook below hands out a pointer to this local object and is good only within
    // this test.
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(ordner.filePath(QStringLiteral("fenster.pdf")));
    PlanFenster().Drucker = [&] { return &drucker; };
    r->setProperty("BackColor", 0xFFFFFF);
    r->mnuResDrucken->trigger();
    // A missing file has size 0. The limit asks only for a page with content, not for an exact
    // size.
    EXPECT_GT(QFileInfo(drucker.outputFileName()).size(), 1000);
    EXPECT_EQ(frmReservierung::Farbe(r), Schaltflaechenfarbe);
    EXPECT_TRUE(antworten->shown().isEmpty());
}

// The arrival decides, not the departure: the stay Alt ended on 03.07., only 29 days back, and is
// settled all the same. Exactly 30 days is not yet old enough.
TEST_F(Status, AlteReservierungenDesGastesAbrechnen)
{
    // Today is 01.08.2025: 01.07. lies 31 days back, 02.07. exactly 30.
    const qint32 alt = aufenthalt(QStringLiteral("Alt"));
    const qint32 grenze = aufenthalt(QStringLiteral("Grenze"));
    db->execute(QStringLiteral("UPDATE tblBelegung SET Von = ?, Bis = ? WHERE ID = ?"),
                {QDate(2025, 7, 1), QDate(2025, 7, 3), alt});
    db->execute(QStringLiteral("UPDATE tblBelegung SET Von = ?, Bis = ? WHERE ID = ?"),
                {QDate(2025, 7, 2), QDate(2025, 7, 4), grenze});
    db->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, IDAdressePo, ArtikelPo, AbgerechnetPo) "
                               "VALUES (?, ?, 'Sekt', 'Nein')"),
                {alt, adresse("Berg")});
    frmReservierung* r = oeffnen(alt);
    ASSERT_NE(r, nullptr);
    // One input for each trigger: the first is no number and ends that run with a message, the
    // second lets the correction run.
    antworten->replyInput(QStringLiteral("Tage")).replyInput(QStringLiteral("30"));
    r->mnuStatus->trigger();
    r->mnuStatus->trigger();
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Korrektur vorhandener Reservierungsdaten")));
    EXPECT_EQ(antworten->shown().at(0).defaultText, "30");
    // Four texts are shown: prompt, complaint, prompt, result. mid(1) skips the first prompt, and
    // the second is compared with itself, so only its place in the order is checked.
    EXPECT_EQ(antworten->shownTexts().mid(1),
              (QStringList{QStringLiteral("Geben Sie eine Anzahl Tage ein."), antworten->shownTexts().at(2),
                           QStringLiteral(" Es wurden 1 Reservierungen und 1 Zusatzposten geändert.")}));
    EXPECT_EQ(feld("Abgerechnet", alt), 1);
    EXPECT_EQ(feld("Abgerechnet", grenze), 0);

    antworten.reset();
    antworten = std::make_unique<TestAnswers>();
    BoundTextSetzen(*r->cboGastNeu, QString());
    r->mnuStatus->trigger();
    // The single message shows that the address is checked before the number of days is asked for.
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Wählen Sie zunächst eine Adresse aus.")});
}
