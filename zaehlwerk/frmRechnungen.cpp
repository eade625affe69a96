/*
 * Evaluates invoices and payments of a period, one button per kind of evaluation. A button sets
 * the mode where its evaluation has one and calls Schreiben, which packs fields, list choice and
 * mode into a Statistikauftrag, has RechnungsstatistikBauen produce the text, writes it as the
 * merge data file and opens the matching main document. The date fields are checked when they lose
 * the focus, driven by the event filter, and m_pruefe silences that filter while a message is
 * open. All evaluations write the same file, so each run replaces the result of the one before.
 */
#include "zaehlwerk/frmRechnungen.h"

#include "common/Ausgangsbild.h"
#include "common/DatumPruefen.h"
#include "common/Uhr.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/word/MergeData.h"
#include "zaehlwerk/Zaehlwerk.h"

#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kv {

namespace {

// The one format for dates this form writes into its fields, both on loading and on swapping: 5
// March 2024 gives "05.03.2024".
QString RechnungenKurzdatum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Shared by both date fields, so the title is the same whichever field is wrong.
void DatumMelden()
{
    MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation,
           QStringLiteral("Anfangsdatum"));
}

} // namespace

frmRechnungen::frmRechnungen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRechnungen"));
    setWindowTitle(QStringLiteral("Rechnungen/Zahlungen"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixelsX(5040), twipsToPixelsY(5400));

    Frame1 = new QGroupBox(QStringLiteral("Auswertungszeitraum"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Twips(120, 60, 4800, 1080));
    // The captions need no member: the group box is their parent and deletes them.
    auto* von = new QLabel(QStringLiteral("von:"), Frame1);
    von->setGeometry(Twips(120, 420, 480, 255));
    txtAnfang = new QLineEdit(Frame1);
    txtAnfang->setObjectName(QStringLiteral("txtAnfang"));
    txtAnfang->setGeometry(Twips(600, 360, 1620, 375));
    auto* bis = new QLabel(QStringLiteral("bis:"), Frame1);
    bis->setGeometry(Twips(2460, 420, 480, 255));
    txtEnde = new QLineEdit(Frame1);
    txtEnde->setObjectName(QStringLiteral("txtEnde"));
    txtEnde->setGeometry(Twips(2940, 360, 1620, 375));

    Frame2 = new QGroupBox(QStringLiteral("Rechnungen"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(Twips(120, 1200, 4800, 900));
    cmdDrucken = new QPushButton(QStringLiteral("Übe&rsicht drucken"), Frame2);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    cmdDrucken->setGeometry(Twips(120, 300, 4560, 435));
    cmdDrucken->setToolTip(
        QStringLiteral("Wertet alle Rechnungen aus, deren Rechnungsdatum in den gewählten Zeitraum fällt."));

    Frame3 = new QGroupBox(QStringLiteral("Zahlungen"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(Twips(120, 2160, 4800, 2340));
    auto* arten = new QLabel(QStringLiteral("Zahlarten"), Frame3);
    arten->setGeometry(Twips(120, 300, 4560, 255));
    cboZahlart = new QComboBox(Frame3);
    cboZahlart->setObjectName(QStringLiteral("cboZahlart"));
    cboZahlart->setEditable(false);
    cboZahlart->setGeometry(Twips(120, 560, 4560, 375));
    cmdZahlungen = new QPushButton(QStringLiteral("&Zahlungen für Rechnungen"), Frame3);
    cmdZahlungen->setObjectName(QStringLiteral("cmdZahlungen"));
    cmdZahlungen->setGeometry(Twips(120, 1020, 4560, 400));
    cmdZahlungen->setToolTip(
        QStringLiteral("Wertet alle Rechnungen aus, deren Zahlungsdatum in den gewählten Zeitraum fällt."));
    cmdAnzahlung = new QPushButton(QStringLiteral("&Anzahlungen (ohne Rechnung)"), Frame3);
    cmdAnzahlung->setObjectName(QStringLiteral("cmdAnzahlung"));
    cmdAnzahlung->setGeometry(Twips(120, 1460, 4560, 400));
    cmdAnzahlung->setToolTip(QStringLiteral("Wertet alle Zahlungen aus, für die noch keine Rechnung erstellt worden "
                                            "ist, und  deren Zahlungsdatum in den gewählten Zeitraum fällt."));
    cmdAlle = new QPushButton(QStringLiteral("Alle Zahlun&gen"), Frame3);
    cmdAlle->setObjectName(QStringLiteral("cmdAlle"));
    cmdAlle->setGeometry(Twips(120, 1900, 4560, 400));
    cmdAlle->setToolTip(
        QStringLiteral("Wertet alle Zahlungen aus deren Zahlungsdatum in den gewählten Zeitraum fällt."));

    cmdAbbrechen = new QPushButton(this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setGeometry(Twips(4260, 4620, 660, 600));
    cmdAbbrechen->setIcon(Ausgangsbild());
    cmdAbbrechen->setIconSize(QSize(32, 32));
    cmdAbbrechen->setToolTip(QStringLiteral("Schließen"));
    // Without this, Enter in a date field would press a button, as QDialog makes its push buttons
    // auto-default.
    for (QPushButton* k : {cmdDrucken, cmdZahlungen, cmdAnzahlung, cmdAlle, cmdAbbrechen})
        k->setAutoDefault(false);
    setTabOrder(txtAnfang, txtEnde);
    setTabOrder(txtEnde, cmdDrucken);
    setTabOrder(cmdDrucken, cboZahlart);
    setTabOrder(cboZahlart, cmdZahlungen);
    setTabOrder(cmdZahlungen, cmdAnzahlung);
    setTabOrder(cmdAnzahlung, cmdAlle);
    setTabOrder(cmdAlle, cmdAbbrechen);

    // The filter routes the focus events of both fields through eventFilter, which calls the
    // validators directly; there is no signal connection for them.
    txtAnfang->installEventFilter(this);
    txtEnde->installEventFilter(this);
    connect(cmdDrucken, &QPushButton::clicked, this, &frmRechnungen::cmdDrucken_Click);
    connect(cmdZahlungen, &QPushButton::clicked, this, &frmRechnungen::cmdZahlungen_Click);
    connect(cmdAnzahlung, &QPushButton::clicked, this, &frmRechnungen::cmdAnzahlung_Click);
    connect(cmdAlle, &QPushButton::clicked, this, &frmRechnungen::cmdAlle_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmRechnungen::cmdAbbrechen_Click);
    Form_Load();
}

void frmRechnungen::Form_Load()
{
    // Both fields start with today, a period of a single day, which this form accepts.
    txtAnfang->setText(RechnungenKurzdatum(Heute()));
    txtEnde->setText(RechnungenKurzdatum(Heute()));
    cboZahlart->clear();
    try {
        db::DatabasePtr d = LinkDatenbank();
        // Read before the first addItem, so a failed read leaves the list empty instead of holding
        // the fixed entries alone.
        const QStringList arten = GezahlteZahlartenLesen(*d);
        // The two fixed entries must stay in front and in this order, because the evaluation
        // receives the index: 0 and 1 mean them, and the payment kinds found in the data start at
        // 2.
        cboZahlart->addItem(ZahlartAlleNachDatum());
        cboZahlart->addItem(ZahlartAlleMitZwischensummen());
        cboZahlart->addItems(arten);
        cboZahlart->setCurrentIndex(0);
    } catch (const db::DbError& e) {
        ZaehlwerkFehler(e.description());
    }
}

bool frmRechnungen::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtAnfang || o == txtEnde) {
        if (e->type() == QEvent::FocusIn) {
            auto* feld = static_cast<QLineEdit*>(o);
            // Runs after the focus event has been handled, as QLineEdit would otherwise set its
            // own selection or cursor afterwards. With the cursor at 0 the whole text is selected.
            QTimer::singleShot(0, feld, [feld] { feld->setSelection(feld->cursorPosition(), feld->text().size()); });
        } else if (e->type() == QEvent::FocusOut && !m_pruefe) {
            // Only reached while no message is open; the focus changes caused by the message and
            // by setFocus are thus not checked again.
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            // Opening a popup or switching windows is not leaving the field, so an unfinished date
            // raises no message then.
            if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason)
                o == txtAnfang ? txtAnfang_Validate() : txtEnde_Validate();
        }
    }
    return QDialog::eventFilter(o, e);
}

// Returns whether the field holds a valid date. It does not compare with the end date; that is
// left to txtEnde_Validate.
bool frmRechnungen::txtAnfang_Validate()
{
    QString t = txtAnfang->text();
    if (DatumPruefen(t))
        return true;
    // Set before the message box, which itself takes the focus, and cleared only after setFocus
    // has moved it back.
    m_pruefe = true;
    DatumMelden();
    txtAnfang->setFocus();
    m_pruefe = false;
    return false;
}

bool frmRechnungen::txtEnde_Validate()
{
    QString b = txtEnde->text();
    if (!DatumPruefen(b)) {
        m_pruefe = true;
        DatumMelden();
        txtEnde->setFocus();
        m_pruefe = false;
        return false;
    }
    QString a = txtAnfang->text();
    // A bad start date only skips the swap and does not make the end date invalid. From 10.05.2024
    // to 01.05.2024 the fields become 01.05.2024 and 10.05.2024; equal dates are left alone.
    if (DatumPruefen(a) && DatumLesen(a) > DatumLesen(b)) {
        const QDate anfang = DatumLesen(a), ende = DatumLesen(b);
        txtAnfang->setText(RechnungenKurzdatum(ende));
        txtEnde->setText(RechnungenKurzdatum(anfang));
    }
    return true;
}

// Carries out one evaluation from the fields to the opened document. The texts go on unchecked,
// because RechnungsstatistikBauen reports invalid dates as db::DbError, which lands in the same
// error path as a database failure.
void frmRechnungen::Schreiben(Statistikart art)
{
    Statistikauftrag a;
    a.anfang = txtAnfang->text();
    a.ende = txtEnde->text();
    // Index and text are both passed on: the fixed entries are told by their index, a payment kind
    // by its text. An empty list gives index -1 and an empty text.
    a.zahlartIndex = cboZahlart->currentIndex();
    a.zahlartText = cboZahlart->currentText();
    a.modus = AuswertungsModus;
    Statistikdatei datei;
    QString fehlerText;
    {
        // The cursor object lives only in this block, so it is gone before a message box opens.
        // That is why the error text is carried out in fehlerText instead of being shown in the
        // handler.
        BusyCursor warten;
        try {
            db::DatabasePtr d = LinkDatenbank();
            datei = RechnungsstatistikBauen(*d, art, a);
        } catch (const db::DbError& e) {
            fehlerText = e.description();
        }
    }
    if (!fehlerText.isEmpty()) {
        // Nothing of an earlier run may be shown as this one.
        QFile::remove(ReStatDateipfad());
        ZaehlwerkFehler(fehlerText);
        return;
    }
    QString fehler;
    // Written even without data records, so that the file of an earlier run is replaced in that
    // case too.
    if (!writeMergeDataFile(ReStatDateipfad(), datei.text, &fehler)) {
        ZaehlwerkFehler(fehler);
        return;
    }
    // Headings and totals alone are not worth a document, so the run ends with a message and
    // nothing is opened.
    if (datei.datensaetze == 0) {
        MsgBox(QStringLiteral("Keine Daten"), MsgButtons::OK);
        return;
    }
    // The kind of evaluation selects the main document; WordDateiOeffnen then finds the data file
    // by the document's name.
    WordDateiOeffnen(StatistikHauptdokument(art), this);
}

void frmRechnungen::cmdDrucken_Click()
{
    // The mode has to be set before the call, because Schreiben copies it into the order. The same
    // holds for the two slots below that set one.
    AuswertungsModus = QStringLiteral("RechnungReservierung");
    Schreiben(Statistikart::Rechnungen);
}

void frmRechnungen::cmdZahlungen_Click()
{
    AuswertungsModus = QStringLiteral("Rechnung");
    Schreiben(Statistikart::Rechnungszahlungen);
}

void frmRechnungen::cmdAnzahlung_Click()
{
    AuswertungsModus = QStringLiteral("Reservierung");
    Schreiben(Statistikart::Anzahlungen);
}

void frmRechnungen::cmdAlle_Click()
{
    // The kind passed here is what makes the evaluation cover payments with and without an
    // invoice.
    Schreiben(Statistikart::AlleZahlungen);
}

void frmRechnungen::cmdAbbrechen_Click()
{
    // Closes the dialog with the result Rejected; a file already written stays on disk.
    reject();
}

} // namespace kv
