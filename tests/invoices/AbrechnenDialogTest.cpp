// The settle dialog "Abrechnen": the rest it shows, the full payment it
// books once, the part payment it hands to the payment dialog, and the
// amounts and dates it refuses.
#include "Rechnungsfixture.h"

#include "common/Planfenster.h"
#include "common/Uhr.h"
#include "invoices/Zahlarten.h"
#include "invoices/frmAbrechnen.h"
#include "platform/Captions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kv::test {

// Drives frmAbrechnen through its own widgets and judges each run by the rows in tbZahlung, the
// messages collected in antworten and the dialog's result code. A test stores invoice 1 and its
// earlier payments first and then calls oeffnen, since the amount box is filled from what is
// stored when the dialog opens. The clock stands at 20.03.2026 so that shown and booked dates can
// be compared as text. gebucht reads back the full payments alone, so the earlier payments a test
// stores do not appear in it.
class AbrechnenDialog : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        UhrStellen(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        // Stored as Karte, Bar, so a list that starts with "Bar" shows that the box sorts the
        // kinds and does not keep the order of entry.
        d().execute(QStringLiteral("INSERT INTO tbZahlart (Zahlarten) VALUES ('Karte'), ('Bar')"));
        Reservierung(10);
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes its fixture down. The payment hook is
        // emptied because the lambda set by the last test refers to that test's local variables,
        // which are gone by now.
        dialog.reset();
        PlanFenster().Zahlung = nullptr;
        UhrStellen(QDateTime());
        Rechnungstest::TearDown();
    }
    // Opens the dialog for invoice 1 and reservation 10. The fixture owns it: a second call
    // destroys the former dialog, so a pointer from an earlier call must not be used afterwards.
    frmAbrechnen* oeffnen(double summeVergl = 0)
    {
        dialog = std::make_unique<frmAbrechnen>(AbrechnenAufruf{1, 10, summeVergl});
        dialog->show();
        // Keyboard focus goes to widgets of the active window, and the focus checks further down
        // depend on that.
        QApplication::setActiveWindow(dialog.get());
        return dialog.get();
    }
    // The full payments booked, as "amount|kind|date|reservation".
    QStringList gebucht()
    {
        // The amount is written in Qt's short number form, with at most six significant digits and
        // no trailing zeros: 300.00 becomes "300" and 119.38 stays "119.38".
        QStringList l;
        for (db::Recordset r = d().openRecordset(QStringLiteral(
                 "SELECT Betrag, Zahlart, ZahlDatum, IdBelegung FROM tbZahlung WHERE WasBezahlt = 'Gesamtzahlung' "
                 "ORDER BY IDZahlung"));
             !r.eof(); r.moveNext())
            l << QStringLiteral("%1|%2|%3|%4")
                     .arg(r.field(0).toDouble())
                     .arg(r.field(1).toString(), r.field(2).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                          r.field(3).toString());
        return l;
    }
    std::unique_ptr<frmAbrechnen> dialog;
};

// At the default font every caption of the dialog is whole.
TEST_F(AbrechnenDialog, CaptionsAreWhole)
{
    Beleg(1, 500);
    frmAbrechnen* f = oeffnen();
    FitCaptions(*f);
    // The cut captions are joined into one text, so a failure names them.
    EXPECT_EQ(CutCaptions(*f).join(u'|').toStdString(), "");
}

TEST_F(AbrechnenDialog, ShowsTheRestAndBooksItOnce)
{
    Beleg(1, 500);
    Zahlung(1, 10, 200);
    frmAbrechnen* f = oeffnen();
    EXPECT_EQ(f->windowTitle(), "Abrechnen");
    // 500 invoiced less the 200 paid before leaves 300.
    EXPECT_EQ(f->txtBetrag->text(), "300,00");
    EXPECT_EQ(f->txtDatumRechnung->text(), "20.03.2026");
    EXPECT_EQ(f->cboZahlart->currentText(), "Bar");
    EXPECT_EQ(f->cboZahlart->count(), 2);
    EXPECT_EQ(f->cboZahlart->itemText(0), "Bar");
    f->cboZahlart->setCurrentText(QStringLiteral("Karte"));
    f->cmdOK->click();
    EXPECT_EQ(gebucht(), QStringList{"300|Karte|20.03.2026|10"});
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(Rechnungskopf().cboZahlart, "Karte");  // the editor takes the kind
    EXPECT_TRUE(antworten.shown().isEmpty());

    // Paid: the rest is 0 and nothing more is booked.
    f = oeffnen();
    EXPECT_EQ(f->txtBetrag->text(), "0,00");
    f->cmdOK->click();
    EXPECT_EQ(gebucht().size(), 1);
    // With a rest of 0, OK still closes the dialog as accepted; it just adds no row.
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_F(AbrechnenDialog, TypedAmountsAndTheTotalOfThePrint)
{
    // One case: what is stored, what the box must then show, what is typed over it and what must
    // be booked.
    struct Fall {
        double brutto;      // stored with the invoice
        double summeVergl;  // handed over by the print; 0 from the pay button
        QList<double> bisher;
        const char* gezeigt;
        const char* getippt;  // nullptr: as shown
        double gebucht;       // 0: nothing
    } faelle[] = {
        {123.45, 0, {4.07}, "119,38", nullptr, 119.38},
        {0.30, 0, {0.10, 0.20}, "0,00", nullptr, 0},  // whole cents: nothing left
        {500, 0, {200}, "300,00", "0", 300},          // 0 books the rest
        {500, 0, {200}, "300,00", " 1.250,00 ", 1250},
        {500, 0, {200}, "300,00", "-5", -5},          // booked as typed
        {520, 520, {200}, "320,00", nullptr, 320},    // the printed total
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gezeigt);
        // The cases share invoice 1, so payments and invoice are cleared each time; a leftover
        // payment would lower the next rest.
        d().execute(QStringLiteral("DELETE FROM tbZahlung"));
        d().execute(QStringLiteral("DELETE FROM tbRechnungen"));
        Beleg(1, f.brutto);
        for (double z : f.bisher)
            Zahlung(1, 10, z);
        frmAbrechnen* a = oeffnen(f.summeVergl);
        // In the first case 123.45 - 4.07 gives "119,38"; in the last, the printed total 520 less
        // 200 gives "320,00".
        EXPECT_EQ(a->txtBetrag->text(), QString::fromUtf8(f.gezeigt));
        if (f.getippt)
            a->txtBetrag->setText(QString::fromUtf8(f.getippt));
        a->cmdOK->click();
        EXPECT_EQ(a->result(), QDialog::Accepted);
        const QStringList b = gebucht();
        if (f.gebucht == 0) {
            EXPECT_TRUE(b.isEmpty());
        } else {
            // ASSERT, not EXPECT, because the next line reads b[0].
            ASSERT_EQ(b.size(), 1);
            EXPECT_EQ(b[0].section(u'|', 0, 0).toDouble(), f.gebucht);
        }
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(AbrechnenDialog, UnreadableAmountOrDateBooksNothing)
{
    Beleg(1, 500);
    struct Fall {
        const char* betrag;
        const char* datum;
        const char* meldung;
    } faelle[] = {
        {"abc", "20.03.2026", "Bitte überprüfen Sie den Betrag."},
        {"", "20.03.2026", "Bitte überprüfen Sie den Betrag."},
        {"12,5%", "20.03.2026", "Bitte überprüfen Sie den Betrag."},
        {"300", "31.02.2025", "Bitte überprüfen Sie das Datum."},
        {"300", "", "Bitte überprüfen Sie das Datum."},
    };
    // One dialog serves the five cases, since a refused OK leaves it open; both boxes are
    // therefore set anew in each round.
    frmAbrechnen* a = oeffnen();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        a->txtBetrag->setText(QString::fromUtf8(f.betrag));
        a->txtDatumRechnung->setText(QString::fromUtf8(f.datum));
        a->cmdOK->click();
        ASSERT_FALSE(antworten.shown().isEmpty());
        EXPECT_EQ(antworten.shown().last().text, QString::fromUtf8(f.meldung));
        EXPECT_EQ(antworten.shown().last().caption, QStringLiteral("Gasthof Test"));
        EXPECT_TRUE(gebucht().isEmpty());
        EXPECT_TRUE(a->isVisible());
    }
    // One message per case: with amount and date checked on the same click, a bad entry is
    // reported once.
    EXPECT_EQ(antworten.shown().size(), 5);

    // Leaving the date box with a date that is none: the message, the focus
    // stays; leaving for "Keine Zahlung" asks nothing.
    a->txtDatumRechnung->setText(QStringLiteral("31.02.2025"));
    a->txtDatumRechnung->setFocus();
    // Lets the focus change arrive before the next one is asked for.
    QCoreApplication::processEvents();
    a->txtBetrag->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Leaving the box raised the sixth message, before any click on OK.
    EXPECT_EQ(antworten.shown().size(), 6);
    EXPECT_EQ(QApplication::focusWidget(), a->txtDatumRechnung);
    a->cmdAbrrechen->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Still six: moving to the cancel button skips the date check, so a wrong date cannot hold the
    // user in the dialog.
    EXPECT_EQ(antworten.shown().size(), 6);
    a->cmdAbrrechen->click();
    EXPECT_EQ(a->result(), QDialog::Rejected);
    EXPECT_TRUE(gebucht().isEmpty());
}

// The dialog compares the rest it showed with the stored one when OK is clicked. It shows 500, 200
// comes in, and the stored rest is 300: the first click books nothing and refreshes the box, the
// second finds 300 on both sides and books it.
TEST_F(AbrechnenDialog, ARestPaidElsewhereMeanwhileIsNotBookedAgain)
{
    Beleg(1, 500);
    frmAbrechnen* a = oeffnen();
    EXPECT_EQ(a->txtBetrag->text(), "500,00");
    Zahlung(1, 10, 200);  // another workstation, while the dialog is open
    a->cmdOK->click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].text, "Der offene Betrag dieser Rechnung hat sich inzwischen geändert. Es wurde "
                                         "keine Zahlung gebucht.");
    EXPECT_EQ(antworten.shown()[0].caption, QStringLiteral("Gasthof Test"));
    EXPECT_TRUE(gebucht().isEmpty());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->txtBetrag->text(), "300,00");
    a->cmdOK->click();
    EXPECT_EQ(gebucht(), QStringList{"300|Bar|20.03.2026|10"});
}

TEST_F(AbrechnenDialog, PartPaymentOpensThePaymentDialog)
{
    Beleg(1, 500);
    std::vector<ZahlungAufruf> aufrufe;
    bool verborgen = false;
    // Takes the place of the payment window. It keeps the call and notes whether the settle dialog
    // was already hidden at that moment, which could not be told apart later from the dialog
    // simply having closed.
    PlanFenster().Zahlung = [&](const ZahlungAufruf& z) {
        aufrufe.push_back(z);
        verborgen = !dialog->isVisible();
    };
    // A value left from an earlier use; the check for 0 below proves that the dialog clears it.
    Prog().ZahlungVorgabeID = 7;
    frmAbrechnen* a = oeffnen();
    a->cboZahlart->setCurrentText(QStringLiteral("Karte"));
    // An amount that is none: the message, the dialog stays.
    a->txtBetrag->setText(QStringLiteral("12,5%"));
    a->cmdZahlDetail->click();
    EXPECT_TRUE(aufrufe.empty());
    EXPECT_EQ(antworten.shownTexts(), QStringList{QStringLiteral("Bitte überprüfen Sie den Betrag.")});
    EXPECT_TRUE(a->isVisible());
    // The part payment typed over the rest goes with the call.
    a->txtBetrag->selectAll();
    // Sends real key presses, where setText would go round the box's handling of keys.
    QTest::keyClicks(a->txtBetrag, QStringLiteral("100.50"));
    EXPECT_EQ(a->txtBetrag->text(), "100.50");
    a->cmdZahlDetail->click();
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].IDBelegungbeiTeilzahlung, 10);
    EXPECT_EQ(aufrufe[0].Zahlart, QStringLiteral("Karte"));
    // A lone point counts as the decimal sign here, while in " 1.250,00 " above it separates the
    // thousands.
    EXPECT_EQ(aufrufe[0].Betrag, 100.5);
    EXPECT_TRUE(verborgen);
    const Programmzustand& P = Prog();
    EXPECT_TRUE(P.ZahlungNeuAnlegen);
    EXPECT_EQ(P.ZahlungVorgabeID, 0);
    EXPECT_EQ(P.ZahlungBezugsfeld, "IDBelegung");
    EXPECT_EQ(P.ZahlungBelegungsListe, "10");
    EXPECT_EQ(a->result(), QDialog::Accepted);
    // The part payment is left to the called window: this dialog writes no full payment for it.
    EXPECT_TRUE(gebucht().isEmpty());
}

} // namespace kv::test
