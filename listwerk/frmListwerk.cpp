/*
 * Runs a small dialog that takes a start date and prints the occupancy overview for the span that
 * follows. The user edits only txtAnfang; the invisible txtEnde holds the end date, which is
 * derived from the start on load, on Enter and when the field loses focus. Enter and the print
 * button both lead to cmdDrucken_Click, which checks both texts again, limits the span, writes the
 * overview, opens it in Word and ends through ListwerkBeenden. Cancelling takes the same ending
 * without a print.
 */
#include "listwerk/frmListwerk.h"

#include "common/Begleitprogramm.h"
#include "common/DatumPruefen.h"
#include "common/Uhr.h"
#include "listwerk/Uebersicht.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kv {

namespace {

// Gives an empty text for an invalid date, so callers check with DatumPruefen before they format.
QString FeldKurzdatum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

void DatumMelden(const QString& text)
{
    MsgBox(text, MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Anfangsdatum"));
}

} // namespace

frmListwerk::frmListwerk()
{
    setObjectName(QStringLiteral("frmListwerk"));
    setWindowTitle(QStringLiteral("Übersicht ausdrucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(twipsToPixelsX(4185), twipsToPixelsY(1380));
    const QFont fett = windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true);

    txtAnfang = new QLineEdit(this);
    txtAnfang->setObjectName(QStringLiteral("txtAnfang"));
    txtAnfang->setGeometry(Twips(2040, 240, 1695, 375));
    txtEnde = new QLineEdit(this);
    txtEnde->setObjectName(QStringLiteral("txtEnde"));
    txtEnde->setGeometry(Twips(2040, 120, 1695, 375));
    txtEnde->setVisible(false);
    Label1 = new QLabel(QStringLiteral("Anfangsdatum"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips(360, 240, 1575, 255));
    Label1->setFont(fett);
    cmdDrucken = new QPushButton(QStringLiteral("&Drucken"), this);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    cmdDrucken->setGeometry(Twips(120, 720, 1695, 495));
    cmdDrucken->setFont(fett);
    // As an auto-default button it would answer Enter by itself; Enter in the date field has to
    // pass through txtAnfang_KeyPress first, which renews the end date.
    cmdDrucken->setAutoDefault(false);
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setGeometry(Twips(2040, 720, 1695, 495));
    cmdAbbrechen->setFont(fett);
    cmdAbbrechen->setAutoDefault(false);
    setTabOrder(txtAnfang, txtEnde);
    setTabOrder(txtEnde, cmdDrucken);
    setTabOrder(cmdDrucken, cmdAbbrechen);

    txtAnfang->installEventFilter(this);
    connect(cmdDrucken, &QPushButton::clicked, this, &frmListwerk::cmdDrucken_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmListwerk::cmdAbbrechen_Click);
    Form_Load();
}

void frmListwerk::Form_Load()
{
    txtAnfang->setText(FeldKurzdatum(Heute()));
    txtEnde->setText(FeldKurzdatum(Heute().addDays(31)));
    txtAnfang->setFocus();
}

bool frmListwerk::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtAnfang) {
        switch (e->type()) {
        case QEvent::FocusIn:
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, this, [this] { txtAnfang_GotFocus(); });
            break;
        case QEvent::FocusOut:
            // Opening the field's context menu or switching to another window is not leaving the
            // field, so neither triggers the date check and its message.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason
                && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
                txtAnfang_LostFocus();
            break;
        case QEvent::KeyPress: {
            const int taste = static_cast<QKeyEvent*>(e)->key();
            if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
                txtAnfang_KeyPress(13);
                // Consumes the key, so that the dialog does not handle the same Enter a second
                // time.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmListwerk::txtAnfang_GotFocus()
{
    const int caret = txtAnfang->cursorPosition();
    // The length may reach past the end, where QLineEdit cuts it: with the caret at 3 in a
    // ten-character date it asks for 10 characters and selects the last 7.
    txtAnfang->setSelection(caret, txtAnfang->text().size());
}

void frmListwerk::txtAnfang_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    QString text = txtAnfang->text();
    if (DatumPruefen(text)) {
        // Enter prints while the field still has the focus, so txtAnfang_LostFocus has not yet
        // brought the end date into line with the typed start.
        txtEnde->setText(FeldKurzdatum(DatumLesen(text).addDays(30)));
        cmdDrucken_Click();
    } else {
        DatumMelden(QStringLiteral("Bitte überprüfen Sie das Datum"));
        txtAnfang->setFocus();
    }
}

void frmListwerk::txtAnfang_LostFocus()
{
    // The message and the setFocus below can move the focus again while a check is running; the
    // flag keeps that from starting a nested check.
    if (m_pruefe)
        return;
    m_pruefe = true;
    QString t = txtAnfang->text();
    QString probe = t;
    if (DatumPruefen(probe))
        t = FeldKurzdatum(DatumLesen(probe));
    // By now t is either the normalised date or the text as typed. The field is rewritten only on
    // success, so a refused entry stays there to be corrected.
    if (DatumPruefen(t)) {
        txtAnfang->setText(t);
        txtEnde->setText(FeldKurzdatum(DatumLesen(t).addDays(30)));
    } else {
        DatumMelden(QStringLiteral("Bitte überprüfen Sie das Datum"));
        txtAnfang->setFocus();
    }
    m_pruefe = false;
}

int frmListwerk::Zimmeranzahl()
{
    try {
        db::DatabasePtr d = UebersichtDatenbank();
        return ZimmeranzahlLesen(*d);
    } catch (const db::DbError& e) {
        ListwerkFehler(e.description());
        return 0;
    }
}

void frmListwerk::WordOeffnen()
{
    HauptdokumentZeigen(QStringLiteral("KVDaten.doc"), QStringLiteral("USicht.doc"));
}

void frmListwerk::cmdDrucken_Click()
{
    // Blocks a second print while this one runs. Each early return has to enable the button again,
    // or the user could not retry after correcting the date.
    cmdDrucken->setEnabled(false);
    QString anfang = txtAnfang->text();
    if (!DatumPruefen(anfang)) {
        DatumMelden(QStringLiteral("Bitte überprüfen Sie das Anfangsdatum"));
        txtAnfang->setFocus();
        cmdDrucken->setEnabled(true);
        return;
    }
    QString ende = txtEnde->text();
    if (!DatumPruefen(ende)) {
        DatumMelden(QStringLiteral("Bitte überprüfen Sie das Anfangsdatum"));
        txtEnde->setFocus();
        cmdDrucken->setEnabled(true);
        return;
    }
    QDate a = DatumLesen(anfang), b = DatumLesen(ende);
    // Must come before the length test: a negative span would pass it unnoticed.
    if (b < a) {
        std::swap(a, b);
        txtAnfang->setText(FeldKurzdatum(a));
        txtEnde->setText(FeldKurzdatum(b));
    }
    // A span of 31 days is kept, a longer one is cut to start plus 30: 1 March to 15 April is 45
    // days and becomes 1 to 31 March.
    if (a.daysTo(b) > 31) {
        b = a.addDays(30);
        txtEnde->setText(FeldKurzdatum(b));
    }
    bool geschrieben = false;
    {
        // The block ends the hourglass before Word is opened.
        BusyCursor warten;
        ZimmerzahlUebersicht = Zimmeranzahl();
        geschrieben = UebersichtErstellen(ZimmerzahlUebersicht, a, b);
    }
    if (geschrieben)
        WordOeffnen();
    // Runs waiting events while the button is still disabled, so a click made during the print has
    // no effect.
    DoEvents();
    ListwerkBeenden()();
}

void frmListwerk::cmdAbbrechen_Click()
{
    ListwerkBeenden()();
}

// QDialog calls this for Escape and for the close button, so both end the same way as
// cmdAbbrechen.
void frmListwerk::reject()
{
    cmdAbbrechen_Click();
}

} // namespace kv
