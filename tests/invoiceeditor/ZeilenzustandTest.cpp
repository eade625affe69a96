// The invoice editor's selected row: its evaluation, the control states it
// allows, the document header shown for it and the own number; and the
// payment-kind combo shared by the invoice windows.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Fensterdienste.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/Zahlarten.h"
#include "invoices/frmRechnungPo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace kv::test {
namespace {

// These tests drive one loaded editor through the states its selected row can have and check what
// the window allows, shows and proposes. Selecting a row fills the status and document fields, and
// the control states are then derived from those fields, the grid cells and the offer flag. Many
// cases therefore set fields by hand and call the step under test directly. RechnungGlobal() is
// the document object shared with the window, so values put there show up in its fields. The last
// test uses an editor that was never loaded, because it needs just the payment-kind combo.
class Zeilenzustand : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmer:"); };
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '12')"));
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Berg')"));
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1)"));
    }
    void TearDown() override
    {
        Fenster().ZimmerUeberschrift = nullptr;
        Rechnungstest::TearDown();
    }
    // A NULL id leaves the numbering to the database, while a given one lets an item share its
    // number with a stay. The key is returned because the caller cannot know it otherwise.
    qint64 Zusatz(int belegung, QVariant id = {}, const QString& abgerechnet = QStringLiteral("Nein"))
    {
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, IDBelegung, ArtikelPo, MengePo, PreisPo, "
                                   "IDSteuerschlüssel, AbgerechnetPo) VALUES (?, ?, 'Wein', 1, 5, 1, ?)"),
                    {id, belegung, abgerechnet});
        return d().lastInsertId();
    }
    std::unique_ptr<frmRechnungPo> laden(qint32 id, bool angebot = false)
    {
        auto f = std::make_unique<frmRechnungPo>();
        f->IDBelegung = id;
        f->Ist_Angebot = angebot;
        f->Laden();
        return f;
    }
};

TEST_F(Zeilenzustand, SteuerelementeNachZeileUndBeleg)
{
    Reservierung(1);
    // Document 10 is paid in full by the payment of 100 below, 11 has no payment and 12 is a
    // confirmation. These three and 0, for no document, are the values used in the case table.
    Beleg(10, 100, QStringLiteral("R"));  // invoice, paid
    Zahlung(10, 1, 100);
    Beleg(11, 100, QStringLiteral("R"));  // invoice, not paid
    Beleg(12, 100, QStringLiteral("B"));  // confirmation
    auto f = laden(1);

    struct Fall {
        const char* status;
        int beleg;
        const char* abger;
        bool angebot;
        // expected: (0), (1) enabled, (2) shown, print, offer shown, billing
        // combo, payment kind (header), split, pay button
        bool e0, e1, z2, drucken, angebotZeigen, gast, kopf, teilen;
        Bezahlstil bezahlen;
    };
    // Neighbouring cases mostly differ in one input. The first two differ in the document, 0
    // against 11, and in one result, the second button. Document 12 on a settled row leaves
    // payment open for a stay "B" but closed for an item "Z". Splitting is off in each offer case.
    const Fall faelle[] = {
        {"B", 0, "Nein", false, true, false, true, true, false, true, true, true, Bezahlstil::Zu},
        {"B", 11, "Nein", false, true, true, true, true, false, true, true, true, Bezahlstil::Zu},
        {"B", 10, "Ja", false, false, true, false, true, false, false, false, false, Bezahlstil::Bezahlt},
        {"B", 11, "Ja", false, false, true, false, true, false, false, false, false, Bezahlstil::Offen},
        {"B", 12, "Ja", false, false, true, false, true, false, false, false, false, Bezahlstil::Offen},
        {"Z", 10, "Ja", false, false, true, false, true, false, false, false, false, Bezahlstil::Bezahlt},
        {"Z", 12, "Ja", false, false, true, false, true, false, false, false, false, Bezahlstil::Zu},
        {"G", 11, "Nein", false, true, true, true, true, false, true, true, false, Bezahlstil::Offen},
        {"G", 0, "Nein", false, true, false, true, true, false, true, true, false, Bezahlstil::Zu},
        {"BG", 0, "Ja", false, false, false, false, false, false, true, false, true, Bezahlstil::Zu},
        {"B", 0, "Warten", false, false, false, false, false, false, true, true, true, Bezahlstil::Zu},
        {"B", 0, "Nein", true, false, false, false, false, true, true, true, false, Bezahlstil::Zu},
        {"B", 11, "Nein", true, false, true, false, false, true, true, true, false, Bezahlstil::Zu},
        {"BG", 0, "Ja", true, false, false, false, false, false, true, true, false, Bezahlstil::Zu},
        {"Z", 0, "Warten", true, false, false, false, false, false, true, true, false, Bezahlstil::Zu},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.status).arg(c.beleg).arg(c.abger).arg(c.angebot).toStdString());
        // Everything on before, so that each case shows what it sets.
        for (QPushButton* b : {f->cmdEinzelRechnung[0], f->cmdEinzelRechnung[1], f->cmdEinzelRechnung[2],
                               f->cmdDrucken, f->cmdAngebot}) {
            b->setEnabled(true);
            b->show();
        }
        for (QWidget* w : std::initializer_list<QWidget*>{f->cboGastNeu, f->cboZahlart})
            w->setEnabled(true);
        f->Ist_Angebot = c.angebot;
        const QString status = QString::fromUtf8(c.status);
        // "BG" exists in the status field but not as a row kind, so the grid cell gets "B". Item
        // row 0 of the table widget is the first data row, which the editor itself counts as row
        // 1.
        f->ctrPosten->item(0, 1)->setText(status == "BG" ? QStringLiteral("B") : status);
        f->ctrPosten->item(0, 5)->setText(QString::fromUtf8(c.abger));
        // Changing the document number normally fills the header fields. The flag holds that back,
        // so that each case sees the values set here and not those of a document.
        f->NichtFuellen = true;
        f->txtRenummer->setText(QString::number(c.beleg));
        f->NichtFuellen = false;
        f->txtReNummer_Eigen->setText(c.beleg == 12 ? "B-12" : "R-1");
        f->txtStatus->setText(QString::fromUtf8(c.status));
        f->SteuerelementeSetzen();

        EXPECT_EQ(f->cmdEinzelRechnung[0]->isEnabled(), c.e0);
        EXPECT_EQ(f->cmdEinzelRechnung[1]->isEnabled(), c.e1);
        // Asks for the widget's own hidden flag. isVisible would also need the window itself to be
        // shown, and this test never shows it.
        EXPECT_EQ(!f->cmdEinzelRechnung[2]->isHidden(), c.z2);
        EXPECT_EQ(f->cmdDrucken->isEnabled(), c.drucken);
        EXPECT_EQ(!f->cmdAngebot->isHidden(), c.angebotZeigen);
        EXPECT_EQ(f->cboGastNeu->isEnabled(), c.gast);
        EXPECT_EQ(f->cboZahlart->isEnabled(), c.kopf);
        EXPECT_EQ(f->mnuTeilen->isEnabled(), c.teilen);
        EXPECT_EQ(f->BezahlenStil(), c.bezahlen);
        EXPECT_EQ(f->cmdBezahlen->text(), c.bezahlen == Bezahlstil::Bezahlt ? "Beza&hlt" : "Beza&hlen");
        // the status box beside the total agrees (after a paid row too)
        EXPECT_EQ(f->txtAbgerechnet->text() == "Bezahlt", c.bezahlen == Bezahlstil::Bezahlt) << c.status;
        EXPECT_EQ(f->frRechnung->title(), c.angebot ? "Angebot" : "Bestätigung/Rechnung");
    }

    // Before any evaluation only the settled state is set: a settled item
    // disables saving and deleting and nothing else changes.
    f->cmdDrucken->setEnabled(false);
    f->ctrPosten->item(0, 1)->setText("Z");
    f->ctrPosten->item(0, 5)->setText("Ja");
    f->txtStatus->clear();
    f->SteuerelementeSetzen();
    EXPECT_FALSE(f->cmdSpeichern->isEnabled());
    EXPECT_FALSE(f->cmdLoeschen->isEnabled());
    EXPECT_FALSE(f->cmdDrucken->isEnabled());
    f->ctrPosten->item(0, 1)->setText("B");
    // Column 5 still says "Ja", yet saving is enabled again: of the two row kinds tried here,
    // being settled locks the item but not the stay.
    f->SteuerelementeSetzen();
    EXPECT_TRUE(f->cmdSpeichern->isEnabled());
}

TEST_F(Zeilenzustand, ZeileAuswerten)
{
    Reservierung(1234, 1, 1, 1, 1);  // settled
    const qint64 posten = Zusatz(1234, 1234);
    // Fifteen more items make the list longer than the small window set below, so that the scroll
    // position can show whether the selected row was brought into view.
    for (int i = 0; i < 15; ++i)
        Zusatz(1234);
    auto f = laden(1234);
    f->resize(900, 500);
    f->show();

    // An id of 0 selects the first data row.
    f->ZeileAuswerten(0);
    EXPECT_EQ(f->Row(), 1);
    EXPECT_EQ(f->txtStatus->text(), "BG");  // settled without a document
    EXPECT_EQ(f->ctrPosten->verticalScrollBar()->value(), 0);

    // Item 1234 under stay 1234: told it looks for an item, the item row.
    f->ZeileAuswerten(qint32(posten), Zeilenart::Posten);
    EXPECT_EQ(f->Row(), 2);
    EXPECT_EQ(f->txtID->text(), "1234");
    EXPECT_EQ(f->txtIDBelegung->text(), "1234");
    EXPECT_EQ(f->txtStatus->text(), "Z");

    // An id found in no row selects the last one and scrolls to it. A caller therefore gets no
    // sign that its id was missing.
    f->ZeileAuswerten(999999);
    EXPECT_EQ(f->Row(), f->Rows() - 1);
    EXPECT_GT(f->ctrPosten->verticalScrollBar()->value(), 0);

    Beleg(3, 80, QStringLiteral("R"));
    Zeile(3, 1234);
    // The document was added after loading. Evaluating the row reads it from the database, so the
    // status moves from "BG" to "B" without a new load.
    f->ZeileAuswerten(1234, Zeilenart::Aufenthalt);
    EXPECT_EQ(f->Row(), 1);
    EXPECT_EQ(f->txtRenummer->text(), "3");
    EXPECT_EQ(f->txtStatus->text(), "B");

    // Nothing while a document is produced.
    for (bool formular : {true, false}) {
        (formular ? f->OhneAbrechnung : ZeilenauswertungAus()) = true;
        // The previous evaluation left row 1 selected and this call would move to row 2, so an
        // unchanged row shows that it was stopped. One pass uses the editor's own flag, the other
        // the one behind ZeilenauswertungAus(), and each is put back before the next.
        f->ZeileAuswerten(qint32(posten), Zeilenart::Posten);
        EXPECT_EQ(f->Row(), 1);
        (formular ? f->OhneAbrechnung : ZeilenauswertungAus()) = false;
    }
}

TEST_F(Zeilenzustand, KopfUndEigeneNummer)
{
    Reservierung(1);
    // Keys 1, 2 and 4 leave a gap at 3, which the number proposals further down depend on.
    Beleg(1, 100);
    Beleg(2, 50);
    Beleg(4, 50);
    d().execute(QStringLiteral("UPDATE tbRechnungen SET Renummer_eigen = 'R-' || ReNummer"));
    Prog().RechnungAnzahlungVorgabe = QStringLiteral("Ja");
    auto f = laden(1);

    // No document: the defaults of a new one.
    EXPECT_EQ(f->txtDatumRechnung->text(), QDate::currentDate().toString("dd.MM.yy"));
    EXPECT_EQ(f->cboZahlart->currentText(), "Bar");
    EXPECT_EQ(f->txtReNummer_Eigen->text(), "0");
    EXPECT_EQ(f->cboRabatt->currentText(), "Betrag");
    EXPECT_EQ(f->cboRabattText->currentText(), "Rabatt");
    EXPECT_TRUE(f->chAnzahlung->isChecked());

    // A stored document: net is gross less VAT as stored, in whole cents.
    clsRechnung& R = RechnungGlobal();
    R.RechDatum = QDate(2026, 3, 8);
    R.RechBrutto = 100;
    R.RechMWST = 15.965;
    R.BezugZahlungsziel = QStringLiteral("Geteilt");
    R.RechZahlart = QStringLiteral("Karte");
    R.Renummer_eigen = QStringLiteral("R-2");
    f->NichtFuellen = true;
    f->txtRenummer->setText("2");
    EXPECT_EQ(f->cboZahlart->currentText(), "Bar");  // nothing while NichtFuellen
    f->NichtFuellen = false;
    // Called by hand because the text already is "2": the change was ignored while the flag stood,
    // and setting the same text again would raise no signal.
    f->txtRenummer_Change();
    EXPECT_EQ(f->txtMWST->text(), "15,97");
    // VAT is rounded first, 15.965 to 15.97, and net is 100.00 − 15.97 = 84.03. Rounding both from
    // the raw values could give 84.04, and the two would no longer add up to the gross amount.
    EXPECT_EQ(f->txtNetto->text(), "84,03");
    EXPECT_EQ(f->txtBrutto->text(), "100,00");
    EXPECT_TRUE(f->opBerechnung[2]->isChecked());
    EXPECT_EQ(f->cboZahlart->currentText(), "Karte");
    EXPECT_EQ(f->txtDatumRechnung->text(), "08.03.2026");

    // Own numbers: another document's (any case) salmon and emptied on
    // leaving; its own green; a quote is just a character.
    auto farbe = [&] { return f->txtReNummer_Eigen->palette().color(QPalette::Base); };
    // "R-1" belongs to document 1 while document 2 is shown, so the number is taken even in small
    // letters. Leaving the field then empties it.
    f->txtReNummer_Eigen->setText("r-1");
    EXPECT_EQ(farbe(), QColor(255, 187, 164));
    f->txtReNummer_Eigen_LostFocus();
    EXPECT_EQ(f->txtReNummer_Eigen->text(), "");
    // The same kind of match is accepted here, because the number found belongs to the document
    // being shown.
    f->txtReNummer_Eigen->setText("R-2");
    EXPECT_EQ(farbe(), QColor(149, 255, 173));
    f->txtReNummer_Eigen->setText("O'Neil");
    EXPECT_EQ(farbe(), QColor(149, 255, 173));

    // The proposal through the key, by the setting that numbers keys.
    f->txtRenummer->setText("0");
    R.FreieFuellenAngebot = QStringLiteral("Alle");
    R.FreieFuellen = QStringLiteral("Freilassen");
    f->txtReNummer_Eigen_DblClick();
    EXPECT_EQ(f->txtReNummer_Eigen->text(), "3");
    R.FreieFuellenAngebot = QStringLiteral("Freilassen");
    R.FreieFuellen = QStringLiteral("Alle");
    f->txtReNummer_Eigen_DblClick();
    EXPECT_EQ(f->txtReNummer_Eigen->text(), "5");
    // With a document number present, that number itself is proposed, whatever the gaps are and
    // although the table has no document 7.
    f->txtRenummer->setText("7");
    f->txtReNummer_Eigen_DblClick();
    EXPECT_EQ(f->txtReNummer_Eigen->text(), "7");
    d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
    for (const char* luecken : {"Alle", "Freilassen"}) {
        // With no documents there is neither a gap nor a highest key, and both settings must start
        // at 1.
        R.FreieFuellenAngebot = QString::fromLatin1(luecken);
        EXPECT_EQ(NaechsteFreieNummer(), 1) << luecken;
    }

    // The room part of the caption follows the room field.
    f->setWindowTitle("Rechnungen für Zimmer: 12");
    // The colon inside the room text is dropped when it goes into the caption, so "1:4" becomes
    // "14" and replaces the old "12".
    f->txtZimmer->setText("1:4");
    EXPECT_EQ(f->windowTitle(), "Rechnungen für Zimmer: 14");
}

TEST_F(Zeilenzustand, Zahlarten)
{
    // The editor's own combo is the shared payment-kind combo in its editor form;
    // the window-independent cases are tested with the payment dialog.
    ZahlartAnlegen(d(), QStringLiteral("Bar"));
    d().execute(QStringLiteral("INSERT INTO tbZahlung (ZahlDatum, Betrag, Zahlart) VALUES ('2026-03-01', 5, 'Bar')"));
    auto f = std::make_unique<frmRechnungPo>();
    ZahlartAuswahl& c = *f->cboZahlart;
    // The editor is constructed but not loaded, so the list has to be filled by hand before the
    // combo is used.
    c.ListeLaden();
    auto eingeben = [&](const QString& text) {
        c.setEditText(text);
        c.Hinzufuegen();
    };
    auto anzahl = [&](const QString& art) {
        return zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlart WHERE Zahlarten = ?"), {art});
    };
    EXPECT_EQ(c.toolTip(), "Hinzufügen von Listeneinträgen mit der Eingabetaste, Löschen mit F2.");

    // Blanks at both ends are removed before storing, and the trimmed text also replaces what was
    // typed.
    eingeben(QStringLiteral("  Überweisung "));
    EXPECT_EQ(anzahl(QStringLiteral("Überweisung")), 1);
    EXPECT_EQ(c.currentText(), "Überweisung");
    eingeben(QStringLiteral("bar"));  // the table holds it in other letters
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlart")), 2);
    // The star must count as a plain character: read as a pattern, "B*" would match the existing
    // "Bar" and not be added. The apostrophe must not end the text inside the query.
    for (const QString& art : {QStringLiteral("B*"), QStringLiteral("Kunde's Karte")}) {
        eingeben(art);
        EXPECT_EQ(anzahl(art), 1) << art.toStdString();
    }
    eingeben(QString(51, u'x'));
    ASSERT_EQ(antworten.shown().size(), 1);
    // The four are "Bar", "Überweisung", "B*" and "Kunde's Karte". The text of 51 characters
    // raised one message and reached neither the table nor the list.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlart")), 4);
    EXPECT_EQ(c.findText(QString(51, u'x')), -1);

    // F2 on a padded text deletes the entry that was found; payments keep it.
    antworten.reply(MsgResult::Yes);
    c.setEditText(QStringLiteral(" Bar "));
    c.Entfernen();
    EXPECT_EQ(antworten.shown().at(1).text, "Soll dieser Eintrag aus der Liste entfernt werden?");
    EXPECT_EQ(anzahl(QStringLiteral("Bar")), 0);
    EXPECT_EQ(c.findText(QStringLiteral("Bar")), -1);
    // Payments hold the kind as text, so removing the list entry leaves the stored payment as it
    // was.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE Zahlart = 'Bar'")), 1);

    // Leaving: empty -> "Ohne"; an open double quote is closed.
    c.setEditText(QStringLiteral("  "));
    c.Verlassen();
    EXPECT_EQ(c.currentText(), "Ohne");
    c.setEditText(QStringLiteral("Karte \"Gold"));
    c.Verlassen();
    EXPECT_EQ(c.currentText(), "Karte \"Gold\"");
}

} // namespace
} // namespace kv::test
