// The payment dialog through its controls, with scripted answers.
#include "tests/zahlung/Zahlungsfixture.h"

#include "common/Planfenster.h"
#include "invoices/Sortierliste.h"
#include "invoices/Zahlarten.h"
#include "invoices/frmZahlung.h"
#include "platform/Captions.h"

#include <QHeaderView>
#include <memory>

using namespace kv;
using namespace kv::zahlungen;

namespace kv::test {
namespace {

// Tests fill the tables, open the dialog through Oeffnen and then work its controls and methods
// directly, with no event loop of their own. Answers to message boxes are queued in antworten
// before the call that asks, and the messages shown are checked there afterwards.
class frmZahlungTest : public Zahlungstest {
protected:
    void SetUp() override
    {
        Zahlungstest::SetUp();
        // The defaults outlive a dialog: the kind of payment is kept for the next opening. Without
        // this reset one test would preset the next.
        ZahlungsdialogVorgaben() = {};
        // The first number is the key, the second the name shown. The names are chosen so that
        // text order (10, 101, 9) differs from both key order and numeric order.
        Zimmer(1, QStringLiteral("9"));
        Zimmer(2, QStringLiteral("10"));
        Zimmer(3, QStringLiteral("101"));
        Adresse(1, QStringLiteral("Berg"), QStringLiteral("Anna"), QStringLiteral("Kiel"));
        ZahlartAnlegen(d(), QStringLiteral("Bar"));
    }

    // Opens the dialog for the reservations as the plan does.
    frmZahlung& Oeffnen(const QString& liste, bool neu = true, qint32 teilzahlung = 0, qint32 vorgabe = 0)
    {
        // The handover runs through shared state, so all of it has to be in place before
        // Form_Load.
        Prog().ZahlungBelegungsListe = liste;
        Prog().ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        Prog().ZahlungNeuAnlegen = neu;
        Prog().ZahlungVorgabeID = vorgabe;
        ZahlungsdialogVorgaben().IDBelegungbeiTeilzahlung = teilzahlung;
        // A second call builds the new dialog and then destroys the previous one. A reference from
        // an earlier Oeffnen is dangling from here on, which is why tests continue with the newly
        // returned one.
        dialog = std::make_unique<frmZahlung>();
        dialog->Form_Load();
        return *dialog;
    }
    // Types an amount and leaves the field.
    void Betrag(const QString& text)
    {
        // setText alone doesn't leave the field, so the validation is called by hand; it rewrites
        // the text, 12.50 becoming 12,50. Tests that set txtPreis directly skip this step.
        dialog->txtPreis->setText(text);
        dialog->txtPreis_Validate();
    }
    QStringList Rechnungsspalte(int c)
    {
        // Reads one column from top to bottom in the order shown. Every cell in it must hold an
        // item, since item() returns null for an unset cell.
        QStringList s;
        for (int r = 0; r < dialog->ctrFlexRechnungen->rowCount(); ++r)
            s << dialog->ctrFlexRechnungen->item(r, c)->text();
        return s;
    }

    // Owns the dialog beyond Oeffnen, so that the returned reference stays valid until the next
    // opening or the end of the fixture.
    std::unique_ptr<frmZahlung> dialog;
};

// At the default font every caption and column header of the dialog is
// whole, and so are the texts of both lists (document number, "noch zu
// zahlen:", amounts).
TEST_F(frmZahlungTest, CaptionsAndHeadersAreWhole)
{
    Belegung(5, 1);
    // A four-digit amount with cents and a part payment give long texts in the amount column:
    // 1234.56 less 200 leaves 1034.56.
    Beleg(90, 1234.56);
    Zeile(90, 5);
    EigeneNummer(90, QStringLiteral("RE- 0002 2026"));
    Zahlung(90, 5, 200);
    frmZahlung& f = Oeffnen(QStringLiteral("5"));
    // Shown before measuring, because the layout gives the widgets their real sizes only then.
    f.show();
    FitCaptions(f);
    // Joined into one string so that a failure prints the cut texts themselves and not just their
    // number.
    EXPECT_EQ(CutCaptions(f).join(u'|').toStdString(), "");
    // Guards the cell checks below: an empty list has no cut cells and would pass. One invoice
    // takes three rows, for its total, the amount paid and the rest.
    ASSERT_EQ(f.ctrFlexRechnungen->rowCount(), 3);
    ASSERT_EQ(f.ctrflexZahlung->rowCount(), 1);
    EXPECT_EQ(CutCells(*f.ctrFlexRechnungen).join(u'|').toStdString(), "");
    EXPECT_EQ(CutCells(*f.ctrflexZahlung).join(u'|').toStdString(), "");
}

TEST_F(frmZahlungTest, BlockOpensWithRoomsAndBlockWarning)
{
    Belegung(2, 1);
    Belegung(3, 2);
    Belegung(4, 3, 1, QStringLiteral("2025-017"));
    // The empty first argument leaves the payment without an invoice; the second is the
    // reservation, the third the amount.
    Zahlung({}, 2, 10);
    Zahlung({}, 3, 20);
    frmZahlung& f = Oeffnen(QStringLiteral("2,3,4"), true, 3);
    ASSERT_EQ(f.cboZimmer->count(), 3);
    // Sorted as text, so 10 comes before 101, and 9 comes last although its reservation is first
    // in the list.
    EXPECT_EQ(f.cboZimmer->itemText(0), QStringLiteral("10"));
    EXPECT_EQ(f.cboZimmer->itemText(1), QStringLiteral("101 (2025-017)"));
    EXPECT_EQ(f.cboZimmer->currentText(), QStringLiteral("10"));  // the handed reservation
    EXPECT_EQ(f.txtKERechnung->text(), QStringLiteral("10, 101 (2025-017), 9"));
    // isHidden() and not isVisible(): the dialog isn't shown in this test, so isVisible() would be
    // false for every control, hidden or not.
    EXPECT_FALSE(f.cmdWarnung->isHidden());
    EXPECT_EQ(f.cmdWarnung->text(),
              QStringLiteral("Mindestens eines der Mitglieder der Blockbuchung ist noch nicht vollständig abgerechnet"));
    EXPECT_EQ(f.cboWasBezahlt->currentText(), QStringLiteral("Teilzahlung"));
    EXPECT_EQ(f.lbStatus->text(), QStringLiteral("Eingabe einer neuen Zahlung"));
    // The payments of both reservations are listed, not just those of the chosen room.
    EXPECT_EQ(f.ctrflexZahlung->rowCount(), 2);
    EXPECT_EQ(f.ctrflexZahlung->horizontalHeaderItem(3)->text(), QStringLiteral("Zi.Nr."));
    EXPECT_FALSE(f.cboRechnung->isEnabled());  // no invoice for the room
    // Opening and presetting fields doesn't count as a change; after an edited amount this field
    // reads 1.
    EXPECT_EQ(f.txtKESchliessenMeldung->text(), QStringLiteral("0"));
}

TEST_F(frmZahlungTest, OneInvoiceWithNothingOpenIsPreselected)
{
    // The trailing 1 marks the reservation as settled; together with no open item this is the case
    // in which the invoice is preselected.
    Belegung(5, 1, 1, {}, 1);
    Beleg(80, 500);
    Zeile(80, 5);
    EigeneNummer(80, QStringLiteral("2025-080"));
    frmZahlung& f = Oeffnen(QStringLiteral("5"));
    EXPECT_TRUE(f.cmdWarnung->isHidden());
    EXPECT_EQ(f.cboRechnung->currentText(), QStringLiteral("2025-080"));
    // The address comes from guest 1, the default guest of Belegung.
    EXPECT_EQ(f.txtRechnungsAdresse->text(), QStringLiteral("Anna Berg ,Kiel"));

    // With an item still open the invoice is not preselected.
    Posten(5, QStringLiteral("Nein"));
    // Opened again because the preselection is made while loading. The reservation is still marked
    // as settled, so it is the open item alone that now prevents it.
    frmZahlung& g = Oeffnen(QStringLiteral("5"));
    EXPECT_EQ(g.cboRechnung->currentIndex(), -1);
    EXPECT_EQ(g.cmdWarnung->text(), QStringLiteral("Für diese Reservierung existieren noch offene Zusatzposten"));
}

TEST_F(frmZahlungTest, SavingRefusesMissingAndBadInput)
{
    Belegung(5, 1);
    frmZahlung& f = Oeffnen(QStringLiteral("5"));
    // One set of inputs with the message its save must give.
    struct Fall {
        QString datum, zimmer, art, betrag, bemerkung, meldung;
    };
    const QString zimmer = QStringLiteral("9");
    const QString kBetragMeldung =
        QStringLiteral("Bitte geben Sie in das Feld 'Betrag' eine Zahl von -99.999.999,99 bis 99.999.999,99 ein.");
    // Each row is wrong in a single field and valid in the others, so the message shows which
    // check refused it. A new case should keep to that, or it depends on the order of the checks.
    const QList<Fall> faelle = {
        {{}, zimmer, QStringLiteral("Bar"), QStringLiteral("5"), {},
         QStringLiteral("Das Feld 'Zahldatum' darf zum Speichern nicht leer sein")},
        {QStringLiteral("01.05.25"), {}, QStringLiteral("Bar"), QStringLiteral("5"), {},
         QStringLiteral("Das Feld 'Zimmer' darf zum Speichern nicht leer sein")},
        {QStringLiteral("01.05.25"), zimmer, {}, QStringLiteral("5"), {},
         QStringLiteral("Das Feld 'Zahlart' darf zum Speichern nicht leer sein")},
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QStringLiteral(" "), {},
         QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht leer sein")},
        // Zero in any spelling is read as 0, never as an empty field.
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QStringLiteral("0"), {},
         QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht 0 sein")},
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QStringLiteral("0,00"), {},
         QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht 0 sein")},
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QStringLiteral("-0"), {},
         QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht 0 sein")},
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QStringLiteral("abc"), {},
         kBetragMeldung},
        {QStringLiteral("31.02.2025"), zimmer, QStringLiteral("Bar"), QStringLiteral("5"), {},
         QStringLiteral("Bitte überprüfen Sie das Datum")},
        // Beyond the amount limit: refused, never stored as a wrapped number.
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QString(20, QLatin1Char('9')), {},
         kBetragMeldung},
        // The message names the field's label, not its column.
        {QStringLiteral("01.05.25"), zimmer, QStringLiteral("Bar"), QStringLiteral("5"), QString(300, QLatin1Char('x')),
         QStringLiteral("Der Text ist zu lang für das Feld 'Bemerkung' (höchstens 255 Zeichen).")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.meldung.toStdString());
        f.txtZahlDatum->setText(fall.datum);
        f.cboZimmer->setCurrentIndex(fall.zimmer.isEmpty() ? -1 : 0);
        // Index -1 stands for no room; the edit text is emptied too, so that no typed room name is
        // left behind.
        if (fall.zimmer.isEmpty())
            f.cboZimmer->setEditText(QString());
        f.cboZahlart->setEditText(fall.art);
        // Set without the validation of the field, so the save itself has to cope with the raw
        // text.
        f.txtPreis->setText(fall.betrag);
        f.txtBemerkung->setText(fall.bemerkung);
        // Counted before the save, so that exactly one message per case is required; a second
        // message for the same mistake fails the test.
        const int vorher = int(antworten.shown().size());
        EXPECT_FALSE(f.ZahlungSpeichern());
        ASSERT_EQ(antworten.shown().size(), vorher + 1);
        EXPECT_EQ(antworten.shown().last().text, fall.meldung);
        // Checked in every round, so a case that slips through is reported under its own message
        // and not at the end.
        EXPECT_EQ(Zahlungen(), 0);
    }

    // "-0" and "0,0" are read as 0, as "0" is: no empty amount, and no
    // payment either. "12.50" is 12,50, as in every amount field.
    for (const QString& betrag : {QStringLiteral("-0"), QStringLiteral("0,0")}) {
        // The mark for unsaved input is cleared before the new entry is started; every restart in
        // these tests keeps this order.
        f.MarkeSetzen(false);
        f.NeueZahlung();
        f.txtPreis->setText(betrag);
        EXPECT_FALSE(f.ZahlungSpeichern()) << betrag.toStdString();
        EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Das Feld 'Betrag' darf zum Speichern nicht 0 sein"));
    }
    f.MarkeSetzen(false);
    f.NeueZahlung();
    Betrag(QStringLiteral("12.50"));
    EXPECT_EQ(f.txtPreis->text(), QStringLiteral("12,50"));
    // Here the dots group thousands and the comma starts the decimals. Three decimals are rounded
    // to cents: 1000000.999 becomes 1000001.00.
    Betrag(QStringLiteral("1.000.000,999"));   // shown as it is stored
    EXPECT_EQ(f.txtPreis->text(), QStringLiteral("1.000.001,00"));
    // This last amount is the one that gets saved, with the dot as grouping: 1250, not 1.25.
    Betrag(QStringLiteral("1.250,00"));
    EXPECT_EQ(f.txtPreis->text(), QStringLiteral("1.250,00"));
    f.SpeichernAusfuehren();
    // Kind and 'Gesamtzahlung' weren't entered after NeueZahlung, so the stored row also proves
    // what the dialog fills in by itself. IdRechnung stays NULL as the reservation has no invoice.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE Betrag = 1250 AND IdBelegung = 5 "
                                  "AND Zahlart = 'Bar' AND WasBezahlt = 'Gesamtzahlung' AND IdRechnung IS NULL")),
              1);
    EXPECT_EQ(f.txtID->text(), QString());  // the next new payment
    EXPECT_EQ(f.ctrflexZahlung->rowCount(), 1);
}

TEST_F(frmZahlungTest, InvoiceAssignmentWhenNoInvoiceIsChosen)
{
    // Everything invoiced, two invoices: the question; No with one invoice assigns it.
    Belegung(5, 1, 1, {}, 1);
    Beleg(80, 500);
    Zeile(80, 5);
    // The second line bills an extra item and names no reservation of its own. The item is marked
    // as invoiced, so nothing is left open.
    Zeile(80, 0, Posten(5, QStringLiteral("Ja")));
    frmZahlung& f = Oeffnen(QStringLiteral("5"));
    // Takes back the preselection made on opening, without which there would be no question.
    f.cboRechnung->setCurrentIndex(-1);
    // The amount is all that is typed. Date, room and kind must come preset from the opening,
    // since a save with one of them empty is refused.
    f.txtPreis->setText(QStringLiteral("10"));
    // No means "not without an invoice": the save goes on and assigns the single invoice, 80, so
    // the result is still true.
    antworten.reply(MsgResult::No);
    EXPECT_TRUE(f.ZahlungSpeichern());
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().last().text,
              QStringLiteral("Möchten Sie diese Zahlung ohne Zuordnung zur Rechnung speichern?"));
    EXPECT_EQ(antworten.shown().last().caption, QStringLiteral("Zahlungen speichern"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT IdRechnung FROM tbZahlung")), 80);

    // Open items and an invoice: unassigned, no question.
    Belegung(6, 2);
    Beleg(81, 100);
    Zeile(81, 6);
    Posten(6, QStringLiteral("Nein"));
    frmZahlung& g = Oeffnen(QStringLiteral("6"));
    // Makes sure that an invoice could be chosen; otherwise the missing question would only show
    // that there was none.
    ASSERT_TRUE(g.cboRechnung->isEnabled());
    g.cboRechnung->setCurrentIndex(-1);
    g.txtPreis->setText(QStringLiteral("20"));
    // The messages of the first half are still in the list, so the count has to stay as it is and
    // not be zero.
    const int fragen = int(antworten.shown().size());
    EXPECT_TRUE(g.ZahlungSpeichern());
    EXPECT_EQ(antworten.shown().size(), fragen);
    EXPECT_TRUE(d().scalar(QStringLiteral("SELECT IdRechnung FROM tbZahlung WHERE IdBelegung = 6")).isNull());
}

TEST_F(frmZahlungTest, ChangingAStoredAmountAsksAndDeletingRemovesOnlyThatRow)
{
    Belegung(5, 1);
    Zahlung({}, 5, 40, QDate(2025, 5, 1));
    Zahlung({}, 5, 60, QDate(2025, 5, 2));
    // Without a WHERE on purpose: both payments get a kind, as a save with an empty kind is
    // refused.
    d().execute(QStringLiteral("UPDATE tbZahlung SET Zahlart = 'Bar'"));
    frmZahlung& f = Oeffnen(QStringLiteral("5"), false);
    // Row 0 holds the payment of 1 May over 40. It is remembered by ID because rows can move or
    // disappear.
    const qint32 erste = f.ctrflexZahlung->ID(0);
    EXPECT_EQ(f.txtID->text(), QString::number(erste));
    EXPECT_EQ(f.lbStatus->text(), QStringLiteral("Achtung: Sie ändern die Daten der gewählten Zahlung."));
    EXPECT_EQ(f.txtPreis->text(), QStringLiteral("40,00"));
    Betrag(QStringLiteral("45"));
    antworten.reply(MsgResult::No);
    EXPECT_FALSE(f.ZahlungSpeichern());
    EXPECT_EQ(antworten.shown().last().text,
              QStringLiteral("Möchten Sie den Betrag einer vorhandenen Zahlung wirklich ändern?"));
    EXPECT_EQ(antworten.shown().last().style.icon, MsgIcon::Critical);
    // After No the table still holds 40, while the dialog keeps the typed 45 as an unsaved change,
    // hence the mark 1 below.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Betrag FROM tbZahlung WHERE IDZahlung = ?"), {erste}), 40);
    EXPECT_EQ(f.txtKESchliessenMeldung->text(), QStringLiteral("1"));

    // The selected row goes, the other stays.
    f.ctrflexZahlung->ZeileMarkieren(erste, spBezahltAls);
    antworten.reply(MsgResult::Yes);
    f.ZahlungLoeschen();
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden??"));
    EXPECT_EQ(Zahlungen(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IDZahlung = ?"), {erste}), 0);
    EXPECT_EQ(f.ctrflexZahlung->rowCount(), 1);
    // The deleted payment was the one shown; its ID must leave the form, or a later save would aim
    // at a row that is gone.
    EXPECT_EQ(f.txtID->text(), QString());
}

// The dialog shows a payment; another workstation changes it meanwhile. A
// save of other fields keeps that change; the same field changed here too
// refuses the save with the field's name and keeps the input.
TEST_F(frmZahlungTest, PaymentChangedElsewhereIsKeptOrTheSaveRefused)
{
    Belegung(5, 1);
    Zahlung({}, 5, 40, QDate(2025, 5, 1));
    d().execute(QStringLiteral("UPDATE tbZahlung SET Zahlart = 'Bar'"));
    // The values read here, Bar with the date of 1 May, are what later saves are compared with.
    frmZahlung& f = Oeffnen(QStringLiteral("5"), false);
    const qint32 id = f.ctrflexZahlung->ID(0);
    // Written straight to the table, past the dialog, which plays the part of the other
    // workstation.
    d().execute(QStringLiteral("UPDATE tbZahlung SET Zahlart = 'Karte', Zahlung_Bem = 'dort' WHERE IDZahlung = ?"),
                {id});
    // The date is the only field changed here. The save may write that one alone, since writing
    // the whole form would put Bar back over Karte. The amount stays at 40, so no question about
    // it comes up.
    f.txtZahlDatum->setText(QStringLiteral("03.05.2025"));
    EXPECT_TRUE(f.ZahlungSpeichern());
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IDZahlung = ? AND Zahlart = 'Karte' "
                                  "AND Zahlung_Bem = 'dort' AND ZahlDatum = '2025-05-03' AND Betrag = 40"),
                   {id}),
              1);

    // Now both sides change the same field after the last save: 'wieder dort' in the table against
    // 'hier' in the dialog.
    d().execute(QStringLiteral("UPDATE tbZahlung SET Zahlung_Bem = 'wieder dort' WHERE IDZahlung = ?"), {id});
    f.txtBemerkung->setText(QStringLiteral("hier"));
    const qsizetype vorher = antworten.shown().size();
    EXPECT_FALSE(f.ZahlungSpeichern());
    ASSERT_EQ(antworten.shown().size(), vorher + 1);
    // Only the beginning is compared, up to the name of the field in conflict, as the message may
    // go on after it.
    EXPECT_TRUE(antworten.shown().last().text.startsWith(
        QStringLiteral("Die Zahlung wurde inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, "
                       "die Sie hier auch geändert haben: Bemerkung.")))
        << antworten.shown().last().text.toStdString();
    EXPECT_EQ(f.txtBemerkung->text(), QStringLiteral("hier"));
    EXPECT_EQ(d().scalar(QStringLiteral("SELECT Zahlung_Bem FROM tbZahlung WHERE IDZahlung = ?"), {id}).toString(),
              QStringLiteral("wieder dort"));
}

TEST_F(frmZahlungTest, SettleDialogKindIsPresetAndKeptForTheNextOpening)
{
    Belegung(5, 1);
    Belegung(6, 2);
    // Counts the openings. Expectations inside a callback that isn't run would pass unnoticed, so
    // the count is checked at the end.
    int gezeigt = 0;
    // The two callbacks are used in the order in which they are queued, one for each opening of a
    // dialog with the given name.
    antworten.replyDialog([&](QDialog& d) {
        // The cast is unchecked and relies on the name passed with the callback, which lets in
        // frmZahlung alone.
        auto& f = static_cast<frmZahlung&>(d);
        ++gezeigt;
        EXPECT_EQ(f.cboZahlart->currentText(), QStringLiteral("Überweisung"));
        EXPECT_EQ(f.cboWasBezahlt->currentText(), QStringLiteral("Teilzahlung"));
        EXPECT_GE(f.cboWasBezahlt->findText(QStringLiteral("Teilzahlung")), 0);
        // Reservation 6 is second in the list "5,6", so the room follows the handed reservation
        // and not the first entry.
        EXPECT_EQ(f.cboZimmer->currentData().toInt(), 6);
        // The part payment typed in the settle dialog, unsaved input.
        EXPECT_EQ(f.txtPreis->text(), QStringLiteral("100,50"));
        EXPECT_TRUE(f.Ungespeichert());
        return 0;
    }, QStringLiteral("frmZahlung"));
    antworten.replyDialog([&](QDialog& d) {
        ++gezeigt;
        // This call hands over no kind, so the text can only come from the opening before. The
        // amount of 100.5 must not be carried over in the same way.
        EXPECT_EQ(static_cast<frmZahlung&>(d).cboZahlart->currentText(), QStringLiteral("Überweisung"));
        EXPECT_EQ(static_cast<frmZahlung&>(d).txtPreis->text(), QString());
        return 0;
    }, QStringLiteral("frmZahlung"));
    Prog().ZahlungBelegungsListe = QStringLiteral("5,6");
    Prog().ZahlungNeuAnlegen = true;
    ZahlungsdialogZeigen(ZahlungAufruf{6, QStringLiteral("Überweisung"), 100.5});
    // Set again because an opening leaves the flag false, as the last line checks after the second
    // one.
    Prog().ZahlungNeuAnlegen = true;
    ZahlungsdialogZeigen(ZahlungAufruf{5, std::nullopt});
    EXPECT_EQ(gezeigt, 2);
    EXPECT_FALSE(Prog().ZahlungNeuAnlegen);
}

TEST_F(frmZahlungTest, HeaderPressesSortAndReselectTheShownPayment)
{
    Belegung(5, 1);
    // Neither the order of entry (30, 10, 20) nor the order by date (30, 20, 10) is ascending by
    // amount, so the first press must really sort.
    Zahlung({}, 5, 30, QDate(2025, 5, 1));
    Zahlung({}, 5, 10, QDate(2025, 5, 3));
    Zahlung({}, 5, 20, QDate(2025, 5, 2));
    frmZahlung& f = Oeffnen(QStringLiteral("5"), false);
    f.resize(1000, 600);
    Sortierliste& l = *f.ctrflexZahlung;
    // Taken as an ID before sorting, since a row number means a different payment afterwards.
    const qint32 gezeigt = l.ID(1);
    f.DatenuebergabeZahlung(gezeigt);
    // Reads the amounts in the order shown, anew at each call, so the same lambda serves before
    // and after a press.
    auto betraege = [&] {
        QStringList s;
        for (int r = 0; r < l.rowCount(); ++r)
            s << l.item(r, spBetrag)->text();
        return s;
    };
    // Two pixels inside the left edge of the column, so that the press falls on this heading and
    // not on the border.
    const int x = l.columnViewportPosition(spBetrag) + 2;
    EXPECT_EQ(l.KopfSpalte(x), int(spBetrag));
    l.KopfDruecken(x);
    l.Loslassen();
    EXPECT_EQ(betraege(), (QStringList{QStringLiteral("10,00"), QStringLiteral("20,00"), QStringLiteral("30,00")}));
    // A second press on the same heading reverses the order, which txtKESortDesc then records as
    // "Ja".
    l.KopfDruecken(x);
    l.Loslassen();
    EXPECT_EQ(betraege(), (QStringList{QStringLiteral("30,00"), QStringLiteral("20,00"), QStringLiteral("10,00")}));
    EXPECT_EQ(f.txtKESortDesc->text(), QStringLiteral("Ja"));
    // The selection follows the payment and not the row number, and the same ID is kept for the
    // next load.
    EXPECT_EQ(l.ID(l.currentRow()), gezeigt);
    EXPECT_EQ(Prog().ZahlungVorgabeID, gezeigt);

    // "Bemerkung" does not sort; right of every column: the room order.
    l.KopfDruecken(l.columnViewportPosition(spBemerkung) + 2);
    l.Loslassen();
    // The remembered sort column is still the amount, so the press on "Bemerkung" changed nothing.
    EXPECT_EQ(f.txtKESortMerken->text(), QString::number(spBetrag));
    EXPECT_EQ(l.KopfSpalte(100000), l.columnCount() - 1);

    // A row change while the mouse last rested over the heading loads nothing.
    l.LetzteMausY = 100;
    l.setCurrentCell(0, 2);
    EXPECT_EQ(f.txtID->text(), QString::number(gezeigt));
    l.LetzteMausY = 500;
    l.setCurrentCell(2, 2);
    EXPECT_EQ(f.txtID->text(), QString::number(l.ID(2)));
}

TEST_F(frmZahlungTest, DoubleClickOnAnInvoiceTakesItsRest)
{
    Belegung(5, 1);
    Belegung(6, 2);
    Beleg(90, 500);
    Zeile(90, 6);
    EigeneNummer(90, QStringLiteral("2025-090"));
    Zahlung(90, 6, 200);
    // Amounts that don't come out even in floating point: 0.10 + 0.20 is slightly more than 0.30
    // as a double. In cents it is 30 - 10 - 20 = 0, so the invoice must count as paid.
    Beleg(91, 0.30);
    Zeile(91, 5);
    Zahlung(91, 5, 0.10);
    Zahlung(91, 5, 0.20);
    frmZahlung& f = Oeffnen(QStringLiteral("5,6"));
    // Invoice 90 first (same date, lower number), then the paid 91.
    EXPECT_EQ(Rechnungsspalte(3), (QStringList{QStringLiteral("500,00"), QStringLiteral("200,00"),
                                               QStringLiteral("300,00"), QStringLiteral("0,30"),
                                               QStringLiteral("0,30"), QStringLiteral("0,00")}));
    // An open rest is coloured; the rest of 0,00 in row 5 has no brush at all.
    EXPECT_EQ(f.ctrFlexRechnungen->item(2, 0)->background().color(), QColor(255, 187, 164));
    EXPECT_EQ(f.ctrFlexRechnungen->item(1, 4)->background().color(), QColor(255, 255, 192));
    EXPECT_EQ(f.ctrFlexRechnungen->item(5, 0)->background().style(), Qt::NoBrush);

    // The double click works from any of the three rows of an invoice and takes the rest, 500 -
    // 200 = 300, even on the row of the total.
    for (int zeile : {0, 1, 2}) {
        f.MarkeSetzen(false);
        f.NeueZahlung();
        f.ctrFlexRechnungen->setCurrentCell(zeile, 1);
        f.ctrFlexRechnungen_DblClick();
        EXPECT_EQ(f.txtPreis->text(), QStringLiteral("300,00"));
        // The room comes from the invoice: its line belongs to reservation 6 in the room shown as
        // 10. The invoice box is locked along with it, so that the amount and its invoice stay
        // together.
        EXPECT_EQ(f.cboZimmer->currentText(), QStringLiteral("10"));
        EXPECT_EQ(f.cboRechnung->currentText(), QStringLiteral("2025-090"));
        EXPECT_FALSE(f.cboRechnung->isEnabled());
    }
    // Paid to the cent: nothing.
    f.MarkeSetzen(false);
    f.NeueZahlung();
    f.ctrFlexRechnungen->setCurrentCell(4, 1);
    f.ctrFlexRechnungen_DblClick();
    EXPECT_EQ(f.txtPreis->text(), QString());

    // The rest changes before the save: nothing saved, the message, the new rest.
    f.ctrFlexRechnungen->setCurrentCell(0, 1);
    f.ctrFlexRechnungen_DblClick();
    // Stands for a payment made elsewhere after the rest was taken: the dialog holds 300, but 500
    // - 200 - 50 leaves 250. Saving the 300 would overpay the invoice by 50.
    Zahlung(90, 6, 50);
    EXPECT_FALSE(f.ZahlungSpeichern());
    EXPECT_EQ(antworten.shown().last().text, RestGeaendertText());
    // The two are the 200 and the 50; the refused payment has left no row.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung = 90")), 2);
    EXPECT_EQ(f.txtPreis->text(), QStringLiteral("250,00"));
    // The second save goes through because the dialog has taken over the new rest along with the
    // new amount: 250 - 250 = 0.
    EXPECT_TRUE(f.ZahlungSpeichern());
    EXPECT_EQ(RestCent(d(), 90), 0);
}

TEST_F(frmZahlungTest, ClosingAsksOnlyForADateOrAmount)
{
    Belegung(5, 1);
    frmZahlung& f = Oeffnen(QStringLiteral("5"));
    // The date is preset on opening and would be enough to bring up the question, so it is emptied
    // to leave the note as the only input.
    f.txtZahlDatum->clear();
    f.txtBemerkung->setText(QStringLiteral("nur eine Notiz"));
    f.reject();
    EXPECT_TRUE(antworten.shown().isEmpty());

    frmZahlung& g = Oeffnen(QStringLiteral("5"));
    // Shown this time, so that isVisible() can tell a dialog that stayed open from one that
    // closed.
    g.show();
    g.txtPreis->setText(QStringLiteral("15"));
    // Cancel keeps the dialog open with its input; No, further down, closes it and drops the
    // amount, so no payment is written.
    antworten.reply(MsgResult::Cancel);
    g.reject();
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Änderungen oder neue Daten speichern?"));
    EXPECT_TRUE(g.isVisible());
    antworten.reply(MsgResult::No);
    g.reject();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(Zahlungen(), 0);
}

} // namespace
} // namespace kv::test
