// The invoice editor's document road: the invoice, invoice-without-print,
// cancel, confirmation and offer buttons with their two pre-checks, the
// store and settle step, the payments window, and the pay and overview
// buttons. The lines and writes are the plain functions of
// invoices/Belegdruck.h and the invoice store (clsRechnung).
#include "invoices/frmRechnungPo.h"

#include "common/Druckoptionen.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "common/Schluesselmodell.h"
#include "common/Werkzeuge.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <array>

namespace kv {

namespace {

// The status texts as they stand in column 5 of the grid. They are compared letter by letter, so
// they must stay the same as the texts the grid is filled with.
const QString kJa = QStringLiteral("Ja");
const QString kDruckNein = QStringLiteral("Nein");

void Meldung(const QString& text)
{
    MsgBox(text, MsgButtons::OK, Prog().Programmtitel);
}

// The pointer as the document road sets and resets it, also on every early
// return.
struct Sanduhr {
    // The constructor sets the busy pointer and the destructor takes it back, which also covers an
    // exception thrown on the way.
    Sanduhr() { setBusyPointer(true); }
    ~Sanduhr() { setBusyPointer(false); }
};

// Brings an amount into the display form with two decimals, so "12,5" becomes "12,50". Text that
// cannot be read as a number is shown as zero.
QString Betragstext(const QString& text)
{
    return germanNumber(parseGermanNumber(text).value_or(0), 2, true);
}

} // namespace

void frmRechnungPo::DruckknoepfeVerbinden()
{
    connect(cmdDrucken, &QPushButton::clicked, this, &frmRechnungPo::cmdDrucken_Click);
    // One slot serves three buttons by index: 0 stores the invoice without printing, 1 cancels the
    // document, 2 makes the confirmation. The lambda captures i by value, because the loop
    // variable is gone by the time of a click.
    for (int i = 0; i < 3; ++i)
        connect(cmdEinzelRechnung[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdEinzelRechnung_Click(i); });
    connect(cmdAngebot, &QPushButton::clicked, this, &frmRechnungPo::cmdAngebot_Click);
    connect(cmdBezahlen, &QPushButton::clicked, this, &frmRechnungPo::cmdBezahlen_Click);
    connect(cmdZahlDetails, &QPushButton::clicked, this, &frmRechnungPo::cmdZahlDetails_Click);
    connect(cmdUeebersicht, &QPushButton::clicked, this, &frmRechnungPo::cmdUeebersicht_Click);

    Hilfe(cmdDrucken, QStringLiteral("Rechnet alle Posten, die zu einer Rechnungsadresse gehören zusammen (Ausnahme = "
                                     "Status 'warten'), ändert den Status auf 'Abgerechnet' und druckt die Rechnung. "
                                     "Wenn es schon eine Rechnung gibt, wird nur gedruckt."));
    Hilfe(cmdEinzelRechnung[0], QStringLiteral("Erstellt eine Rechnung ohne sie auszudrucken."));
    Hilfe(cmdEinzelRechnung[1],
          QStringLiteral("Storniert das gewählte Angebot, die gewählte Rechnung bzw. Bestätigung und setzt den Status "
                         "aller dazugehörenden Posten auf 'nicht abgerechnet'."));
    Hilfe(cmdEinzelRechnung[2], QStringLiteral("Speichert die Einstellungen für die Bestätigung und öffnet die "
                                               "Reservierungsbestätigung."));
    Hilfe(cmdBezahlen, QStringLiteral("Wenn dieses Feld grün ist, wurde die Rechnung bereits bezahlt. Wenn es rot ist, "
                                      "ist die Rechnung noch offen."));
    Hilfe(cmdZahlDetails, QStringLiteral("Öffnet das Formular mit der Übersicht der Zahlungen und Rechnungen."));
}

// Copies the grid into plain lines of key, kind, billing address and status (columns 0, 1, 2 and
// 5), leaving out the heading row. BelegungenAusZeilen and PositionenSammeln can then work without
// the widget.
std::vector<Belegzeile> frmRechnungPo::Belegzeilen() const
{
    std::vector<Belegzeile> z;
    for (int r = 1; r < Rows(); ++r)
        z.push_back({TextMatrix(r, 0), TextMatrix(r, 1), TextMatrix(r, 2), TextMatrix(r, 5)});
    return z;
}

// ---------------------------------------------------------------------------
// Pre-checks

bool frmRechnungPo::RechnungsadressePruefen()
{
    if (Row() < 2)
        return true;
    // The address stored with the current line is compared with the one chosen in the box; only a
    // difference leads to a question. The result tells the caller whether it may go on.
    const qint32 a = TextMatrix(Row(), 2).toInt();
    if (BoundText(*cboGastNeu).toInt() == a)
        return true;
    switch (MsgBox(QStringLiteral("Geänderte Rechnungsadresse speichern?"), MsgButtons::YesNoCancel | MsgIcon::Question,
                   QStringLiteral("Rechnungsadresse zuordnen"))) {
    case MsgResult::Yes:
        // click() runs the connected slot before it returns, so the assignment comes before the
        // document that the caller builds next. DoEvents then lets waiting events through.
        cmdAdressZU->click();
        DoEvents();
        return true;
    case MsgResult::No:
        // The box goes back to the address of the line, so the document is made for the stored
        // address and not for the choice just declined.
        BoundTextSetzen(*cboGastNeu, QString::number(a));
        return true;
    // Cancel and a closed box both end the caller's command before anything has been changed.
    default:
        return false;
    }
}

// Asks about input not yet saved before a document command goes on; false means the command must
// stop. An empty article box counts as no input, and a mark of "1" in txtSchliessenMeldung stands
// for unsaved changes.
bool frmRechnungPo::OffeneEingabePruefen()
{
    if (cboArtikel->currentText().isEmpty())
        return true;
    // If the save button is disabled there is nothing that could be saved, so the mark is dropped
    // and no question appears.
    if (txtSchliessenMeldung->text() == QStringLiteral("1") && !cmdSpeichern->isEnabled())
        txtSchliessenMeldung->setText(QStringLiteral("0"));
    if (txtSchliessenMeldung->text() != QStringLiteral("1"))
        return true;
    switch (MsgBox(QStringLiteral("Änderungen oder neue Daten speichern?"), MsgButtons::YesNoCancel,
                   QStringLiteral("Änderungen speichern"))) {
    case MsgResult::Yes: {
        // The flag must be up before the save starts. The next DokumentDrucken or
        // DokumentAbrechnen that meets it clears it and leaves out its own store once.
        SpeichernAngefordert = true;
        const bool ok = fktPostenSpeichern(false, true, true);
        // A refused save must not leave the request behind: the next
        // document command would skip its store.
        if (!ok)
            SpeichernAngefordert = false;
        return ok;
    }
    case MsgResult::No:
        // The entry is given up through the button's own slot, and the mark is cleared after it so
        // that the next command does not ask again.
        CmdNeueDaten->click();
        txtSchliessenMeldung->setText(QStringLiteral("0"));
        return true;
    default:
        return false;
    }
}

// Blocks these buttons while a document is being made. The road calls DoEvents in between, and a
// waiting second click could otherwise start another document in the middle of the first.
void frmRechnungPo::DokumentKnoepfeSperren()
{
    for (QPushButton* b : {cmdAngebot, cmdEinzelRechnung[1], cmdEinzelRechnung[2], cmdDrucken})
        b->setEnabled(false);
}

// The qualifier kv:: is needed: the member has the same name as the free function and would hide
// it. The letter names the kind of document: "R" for the invoice, "B" for the confirmation, "A"
// for the offer.
void frmRechnungPo::DruckoptionenUebernehmen(const QString& art)
{
    kv::DruckoptionenUebernehmen(art, chFruestueckUnterdruecken->isChecked());
}

// ---------------------------------------------------------------------------
// The buttons

void frmRechnungPo::cmdDrucken_Click()
{
    try {
        // The address question comes first, and a Cancel there leaves out the second question.
        // This return passes by the lines below, so the buttons stay as they were.
        if (!RechnungsadressePruefen() || !OffeneEingabePruefen())
            return;
        // False only for an invoice already paid whose confirmation button is hidden. isHidden
        // asks for the button's own state; isVisible would also be false if just the window around
        // it were not shown. DokumentDrucken can still switch the value off.
        NachDruckBezahlen() = m_bezahlstil != Bezahlstil::Bezahlt || !cmdEinzelRechnung[2]->isHidden();
        DokumentKnoepfeSperren();
        DruckoptionenUebernehmen(QStringLiteral("R"));
        // Holds only for the time of DokumentDrucken and is taken back on the normal way and in
        // the catch block, so that a later confirmation or offer does not run as an invoice.
        DruckIstRechnung() = true;
        const qint32 n = txtRenummer->text().toInt();
        // A stored document that is not yet an invoice carries a number with another letter in
        // front, such as "A" or "B". That number is cleared so that the invoice does not take it
        // over.
        if (n != 0 && !RechnungGlobal().IST_RechnungDB(n) && !txtReNummer_Eigen->text().startsWith(u'R'))
            txtReNummer_Eigen->clear();
        // With keine and angebot both false, DokumentDrucken treats the document as an invoice and
        // checks its payments; ohneDruck false lets it be shown at the end.
        bool keine = false, angebot = false, ohneDruck = false;
        DokumentDrucken(keine, angebot, ohneDruck);
        DruckIstRechnung() = false;
        SteuerelementeSetzen();
    } catch (const std::exception& e) {
        DruckIstRechnung() = false;
        FehlerMelden(e);
    }
    cmdDrucken->setEnabled(true);
}

// Index 0 is a road of its own and returns early. Indexes 1 and 2 share the frame around it: they
// note the current line, switch the row evaluation off, do their work and evaluate the line again.
void frmRechnungPo::cmdEinzelRechnung_Click(int Index)
{
    try {
        if (!RechnungsadressePruefen() || !OffeneEingabePruefen())
            return;
        clsRechnung& R = RechnungGlobal();
        if (Index == 0) {
            DokumentKnoepfeSperren();
            DruckoptionenUebernehmen(QStringLiteral("R"));
            DruckIstRechnung() = true;
            if (!txtReNummer_Eigen->text().isEmpty() && !R.IST_RechnungDB(txtRenummer->text().toInt()) &&
                !txtReNummer_Eigen->text().startsWith(u'R'))
                txtReNummer_Eigen->clear();
            // With ohneDruck set, DokumentDrucken leaves out the check for unassigned payments and
            // does not show the invoice after storing it.
            bool keine = false, angebot = false, ohneDruck = true;
            DokumentDrucken(keine, angebot, ohneDruck);
            DruckIstRechnung() = false;
            SteuerelementeSetzen();
            cmdDrucken->setEnabled(true);
            return;
        }
        DokumentKnoepfeSperren();
        if (Index == 2)
            DruckoptionenUebernehmen(QStringLiteral("B"));
        DruckIstRechnung() = false;
        // The user's choice is kept because cancellation and confirmation both run with the
        // deposit box unchecked. It is put back when the user declines the cancellation, or after
        // it has been carried out.
        const bool anzahlung = chAnzahlung->isChecked();
        chAnzahlung->setChecked(false);
        // Only the first letter is exchanged and the rest of the number stays: "A1024" becomes
        // "B1024". Without a stored document, when txtRenummer is "0", the number is left alone.
        if (Index == 2 && !txtReNummer_Eigen->text().trimmed().isEmpty() && txtRenummer->text() != QStringLiteral("0"))
            txtReNummer_Eigen->setText(u'B' + txtReNummer_Eigen->text().mid(1));
        // Key and kind are noted first, because storing refills the grid and the current row may
        // then be another line.
        const qint32 zeile = TextMatrix(Row(), 0).toInt();
        const Zeilenart art = TextMatrix(Row(), 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
        // This switch belongs to the program and not to the form, so each way out has to take it
        // back: the declined question, the normal end and the catch block.
        ZeilenauswertungAus() = true;
        bool gespeichert = true;
        if (Index == 2) {
            // DokumentAbrechnen passes this flag on to ReZuordnungen, so it must be up during the
            // store. It is lowered right after, before a later invoice could meet it.
            OhneAbrechnung = true;
            bool keine = true, angebot = false, ohneDruck = true;
            gespeichert = DokumentDrucken(keine, angebot, ohneDruck);
            OhneAbrechnung = false;
        } else {
            const QString eigen = txtReNummer_Eigen->text();
            // The word in the question follows the first letter of the number: "R" and "B" name
            // invoice and confirmation, and another beginning is called an offer.
            const QString wort = eigen.startsWith(u'R')   ? QStringLiteral("die Rechnung")
                                 : eigen.startsWith(u'B') ? QStringLiteral("die Bestätigung")
                                                          : QStringLiteral("das Angebot");
            if (MsgBox(QStringLiteral("Möchten Sie ") + wort + QStringLiteral(" stornieren?"), MsgButtons::YesNo,
                       Prog().Programmtitel) != MsgResult::Yes) {
                ZeilenauswertungAus() = false;
                chAnzahlung->setChecked(anzahlung);
                SteuerelementeSetzen();
                return;
            }
            bool nichts = false;
            // Mode 1 is the cancellation of the stored number given here. Afterwards the invoice
            // object's date and own number are emptied, so that they do not pass into the next
            // document.
            DokumentAbrechnen(1, txtRenummer->text().toInt(), false, nichts);
            R.RechDatum = QDate();
            R.Renummer_eigen = QStringLiteral("0");
        }
        ZeilenauswertungAus() = false;
        ZeileAuswerten(zeile, art);
        // Called directly, so it runs even if the text of the number has not changed.
        txtRenummer_Change();
        txtAbgerechnet->setText(QStringLiteral("Offen"));
        setBusyPointer(false);
        txtSchliessenMeldung->setText(QStringLiteral("0"));
        if (Index == 2) {
            // Shown only when stored and written; the kind letter is the
            // document's own and is set either way.
            if (gespeichert)
                GespeichertesDokumentOeffnen(2);
            R.IST_Rechnung_Sezten(QStringLiteral("B"), txtRenummer->text().toInt());
        }
        if (Prog().RechnungGeoeffnet) {
            SteuerelementeSetzen();
            // A confirmation shows no deposit: the box shows the document
            // as printed and stored. After a cancellation it is the user's again.
            if (Index != 2)
                chAnzahlung->setChecked(anzahlung);
        }
    } catch (const std::exception& e) {
        // Both switches are lowered before the message, because the exception may have come while
        // they were up.
        ZeilenauswertungAus() = false;
        OhneAbrechnung = false;
        FehlerMelden(e);
        SteuerelementeSetzen();
    }
}

// Makes the offer on the same road as the confirmation, with "A" as its letter. The billing
// address is not asked about here, only unsaved input.
void frmRechnungPo::cmdAngebot_Click()
{
    try {
        if (!OffeneEingabePruefen())
            return;
        // The button disappears while the offer is made, which keeps it from being clicked twice.
        // It comes back at the end if the invoice form still counts as open, and after an error in
        // the catch block.
        cmdAngebot->hide();
        DruckoptionenUebernehmen(QStringLiteral("A"));
        DruckIstRechnung() = false;
        chAnzahlung->setChecked(false);
        const qint32 zeile = TextMatrix(Row(), 0).toInt();
        const Zeilenart art = TextMatrix(Row(), 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
        const QString eigen = txtReNummer_Eigen->text();
        // Both an empty number and "0" mean that there is none yet. Otherwise the first letter is
        // exchanged, so "B17" becomes "A17".
        if (!eigen.trimmed().isEmpty() && eigen != QStringLiteral("0"))
            txtReNummer_Eigen->setText(u'A' + eigen.mid(1));
        ZeilenauswertungAus() = true;
        OhneAbrechnung = true;
        // Either of the first two flags is enough for DokumentDrucken not to take this for an
        // invoice, so the check of the payments is left out.
        bool keine = true, angebot = true, ohneDruck = false;
        const bool gespeichert = DokumentDrucken(keine, angebot, ohneDruck);
        OhneAbrechnung = false;
        ZeilenauswertungAus() = false;
        ZeileAuswerten(zeile, art);
        txtRenummer_Change();
        txtAbgerechnet->setText(QStringLiteral("Offen"));
        Bezahlen(Bezahlstil::Zu);
        cmdBezahlen->setText(QStringLiteral("Bezahlen"));
        setBusyPointer(false);
        txtSchliessenMeldung->setText(QStringLiteral("0"));
        if (gespeichert)
            GespeichertesDokumentOeffnen(3);
        RechnungGlobal().IST_Rechnung_Sezten(QStringLiteral("A"), txtRenummer->text().toInt());
        if (Prog().RechnungGeoeffnet) {
            SteuerelementeSetzen();
            cmdAngebot->show();
        }
    } catch (const std::exception& e) {
        ZeilenauswertungAus() = false;
        OhneAbrechnung = false;
        FehlerMelden(e);
        cmdAngebot->show();
    }
}

// ---------------------------------------------------------------------------
// Storing and showing

bool frmRechnungPo::DokumentDrucken(bool& KeineRechnung, bool& Angebot, bool& OhneDruck)
{
    // Runs the stages in a fixed order: payment check, header, settling of the lines, body with
    // totals, display. True means the document went through; false means that it stopped at one
    // stage, and the callers then do not open it.
    try {
        clsRechnung& R = RechnungGlobal();
        const bool IstRechnung = !(KeineRechnung || Angebot);
        bool zahlungenZuordnen = false;  // open the payments once the invoice is stored
        if (IstRechnung) {
            const qint32 n = txtRenummer->text().toInt();
            QString L;
            // Collects the stays whose payments matter. A stored invoice gets them from the store,
            // with "0" if none is found; a new one gets them from the grid lines, where the lookup
            // finds the stay that belongs to an item.
            if (n != 0) {
                L = R.AlleBelegungenFindenFuerRechnung(n);
                if (L.isEmpty())
                    L = QStringLiteral("0");
            } else {
                L = BelegungenAusZeilen(Belegzeilen(), [&R](qint32 p) { return R.IDBelegungFinden(p); });
            }
            // The query for payments stands last, so it runs only for an invoice that is to be
            // printed while the print option for payments is on.
            if (!OhneDruck && DruckoptionAn(QStringLiteral("R"), QStringLiteral("Zahlung")) &&
                R.NochNichtZugeordneteZahlungen(L)) {
                const QString grund = QStringLiteral("Die Rechnung kann noch nicht gedruckt werden, weil es noch "
                                                     "nicht zugeordnete Zahlungen gibt.");
                // The line is already settled, so creating the invoice without print is no way
                // out. The payments overview opens instead and nothing is printed.
                if (TextMatrix(Row(), 5) == kJa) {
                    MsgBox(grund + QStringLiteral(" Ordnen Sie zunächst die Zahlungen zu."),
                           MsgButtons::OK | MsgIcon::Critical, Prog().Programmtitel);
                    ZahlungsuebersichtOeffnen(false);
                    return false;
                }
                if (MsgBox(grund + QStringLiteral(" Möchten Sie jetzt die Rechnung ohne Druck erstellen und die "
                                                  "Zahlungen danach in der Zahlungsübersicht dieser Rechnung "
                                                  "zuordnen? Anschließend können Sie die Rechnung drucken."),
                           MsgButtons::YesNo | MsgIcon::Question,
                           QStringLiteral("Konflikte mit Zahlungen")) != MsgResult::Yes)
                    return false;
                // The way out the user agreed to: the invoice is stored but not shown, and the
                // payments overview opens at the end in its place. As OhneDruck is a reference,
                // the caller's variable changes too.
                OhneDruck = true;
                zahlungenZuordnen = true;
                NachDruckBezahlen() = false;
            }
        }
        Sanduhr sanduhr;
        if (!txtReNummer_Eigen->isEnabled()) {
            // A stored document: its number is locked, it is only shown again.
            return Ist_Angebot || GespeichertesDokumentOeffnen(0);
        }
        // The header goes over before the store, since ReDatenSpeichern is given only the number
        // and not the values from the boxes.
        KopfUebertragen();
        // A stored header that could not be written (the message said why)
        // is neither settled nor printed.
        if (const qint32 n = txtRenummer->text().toInt(); n != 0 && !R.ReDatenSpeichern(n)) {
            cmdDrucken->setEnabled(true);
            return false;
        }
        // The save just made on the user's request stands in for this stage. The flag is used up
        // here, and the store, the body and the totals are left out this once.
        if (SpeichernAngefordert) {
            SpeichernAngefordert = false;
        } else {
            bool nichts = false;
            DokumentAbrechnen(0, 0, IstRechnung, nichts);
            if (nichts)
                return false;
            // The number is read again, because a new document had 0 here before DokumentAbrechnen
            // ran.
            const qint32 n = txtRenummer->text().toInt();
            // This call has to come before the totals are read below, as it fills them. If it
            // fails, no totals are saved and nothing is shown.
            if (!BelegAusgabe().DruckenRechnung(KeineRechnung, Angebot, n)) {
                txtSchliessenMeldung->setText(QStringLiteral("0"));
                return false;
            }
            // The body just computed the totals into the header record.
            const RechnungsKopf& k = Rechnungskopf();
            txtMWST->setText(k.txtMWST);
            txtBrutto->setText(k.txtBrutto);
            // The totals are saved as the record holds them. Only afterwards does Betragstext
            // bring the boxes into display form, so the stored texts do not depend on the display
            // format.
            BelegsummenSpeichern(n, {txtMWST->text(), txtBrutto->text(), cboRabatt->currentText(),
                                     cboRabatt_betrag->currentText(), cboRabattText->currentText()});
            txtMWST->setText(Betragstext(txtMWST->text()));
            txtBrutto->setText(Betragstext(txtBrutto->text()));
            // The net total the body computed with them, so the three agree.
            txtNetto->setText(Betragstext(k.txtNetto));
        }
        if (!Ist_Angebot && !OhneDruck) {
            DoEvents();
            // Only an invoice to be printed is shown from here. Confirmation and offer are opened
            // by their own button slots through GespeichertesDokumentOeffnen.
            BelegAusgabe().Zeigen(kRechnungDoc, txtRenummer->text().toInt(), txtIDBelegung->text().toInt());
        } else if (zahlungenZuordnen) {
            DoEvents();
            ZahlungsuebersichtOeffnen(false);
        }
        txtSchliessenMeldung->setText(QStringLiteral("0"));
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        cmdDrucken->setEnabled(true);
        return false;
    }
}

// Builds the body of a stored document again and shows it: 0 opens the invoice, 2 the
// confirmation, another value the offer. False means that nothing was shown.
bool frmRechnungPo::GespeichertesDokumentOeffnen(int Dokumentart)
{
    const qint32 n = txtRenummer->text().toInt();
    // Asked before the body is built, because a document whose lines have been deleted can no
    // longer be shown in full.
    if (BelegzeilenVerschwunden(n)) {
        Meldung(QStringLiteral("Posten dieser Rechnung wurden bereits gelöscht. Eine Anzeige ist nicht mehr möglich."));
        return false;
    }
    if (!BelegAusgabe().DruckenRechnung(false, false, n))
        return false;
    const QString doc = Dokumentart == 2 ? kBestaetigungDoc : Dokumentart == 0 ? kRechnungDoc : kAngebotDoc;
    BelegAusgabe().Zeigen(doc, n, txtIDBelegung->text().toInt());
    return true;
}

// Settles the grid's lines in mode 0 and cancels the document idRechnung in other modes, then
// refreshes grid and header. NichtsGefunden set to true tells the caller that nothing was stored
// and that it must not print.
void frmRechnungPo::DokumentAbrechnen(int Modus, qint32 idRechnung, bool IstRechnung, bool& NichtsGefunden)
{
    NichtsGefunden = false;
    try {
        // The totals as the user saw them: a refused store shows them again.
        const std::array<QString, 3> summenVorher{txtMWST->text(), txtNetto->text(), txtBrutto->text()};
        const auto summenZurueck = [&] {
            txtMWST->setText(summenVorher[0]);
            txtNetto->setText(summenVorher[1]);
            txtBrutto->setText(summenVorher[2]);
        };
        // Blank totals become "0,00" before the header is taken over. The copies above were made
        // earlier, so a refused store brings back the blank boxes and not the zeros.
        for (QLineEdit* t : {txtMWST, txtNetto, txtBrutto})
            if (t->text().trimmed().isEmpty())
                t->setText(QStringLiteral("0,00"));
        // A save already requested makes this store unnecessary once; the flag is used up and grid
        // and header stay untouched.
        if (SpeichernAngefordert) {
            SpeichernAngefordert = false;
            return;
        }
        // Both view choices are remembered because mode 0 may switch to the address view for
        // collecting the lines. They are restored before the grid is filled again.
        const bool anzeige1 = opAnzeige[1]->isChecked();
        const bool rePosten1 = opRePosten[1]->isChecked();
        clsRechnung& R = RechnungGlobal();
        qint32 zeile = TextMatrix(Row(), 0).toInt();
        Zeilenart art = TextMatrix(Row(), 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
        auto ende = [this] { txtSchliessenMeldung->setText(QStringLiteral("0")); };
        bool kopfBehalten = false;

        if (Modus != 0) {
            // Without a document number there is nothing to cancel. The status decides which
            // message explains it: "Nein" means not yet invoiced, another status points to a stay
            // that was split.
            if (TextMatrix(Row(), 5) == kDruckNein && idRechnung == 0) {
                Meldung(QStringLiteral("Dieser Posten wurde noch nicht abgerechnet."));
                return ende();
            }
            if (idRechnung == 0) {
                Meldung(QStringLiteral("Für diesen Eintrag existiert keine Rechnung. Die Reservierung wurde aufgeteilt."));
                return ende();
            }
            KopfUebertragen();
            qint32 id = idRechnung;
            // The first argument tells cancelling (true) from settling (false, as in mode 0
            // below).
            const bool ok = R.ReZuordnungen(true, id, OhneAbrechnung, false);
            KopfAnzeigen();
            // The store has said why it failed.
            if (!ok)
                return summenZurueck();
            cboAbgerechnet->setCurrentText(kDruckNein);
        } else {
            // A line marked as settled but without a number has no invoice that could be printed,
            // so the command ends here.
            if (txtRenummer->text().toInt() == 0 && TextMatrix(Row(), 5) == kJa) {
                Meldung(QStringLiteral("Für diesen Eintrag existiert keine Rechnung. Die Reservierung wurde aufgeteilt."));
                NichtsGefunden = true;
                return ende();
            }
            if (!opRePosten[1]->isChecked()) {
                // Only the lines of this billing address go onto the document.
                m_blockAnsichtLaeuft = m_adressAnsichtLaeuft = true;
                // setChecked fires the signals of the buttons as a click by the user would. The
                // two flags are up for just these lines, to mark the change as made by the
                // program.
                opAnzeige[0]->setChecked(true);
                opRePosten[1]->setChecked(true);
                m_blockAnsichtLaeuft = m_adressAnsichtLaeuft = false;
                ZeileAuswerten(zeile, art);
            }
            const QString a = QString::number(BoundText(*cboGastNeu).toInt());
            // The list is shared by the program, so it is emptied before the first possible
            // return; otherwise lines of an earlier document could remain in it.
            RechnungsPositionen().clear();
            if (TextMatrix(1, 0).isEmpty()) {
                NichtsGefunden = true;
                return;
            }
            // Only lines that fit the chosen billing address and may be settled come back. If none
            // is left, for instance because they are all waiting, the user is told and nothing is
            // stored.
            std::vector<RechnungsPosition> p = PositionenSammeln(Belegzeilen(), a);
            if (p.empty()) {
                Meldung(QStringLiteral("Es wurden keine Einträge gefunden, die abgerechnet werden können. Überprüfen "
                                       "Sie bitte die Einträge 'warten'."));
                NichtsGefunden = true;
                setBusyPointer(false);
                return;
            }
            // ReZuordnungen is not given the lines as an argument, so the shared list has to be
            // filled before the call.
            RechnungsPositionen() = std::move(p);
            KopfUebertragen();
            // A new document starts with 0 here, while a stored one brings its number along.
            qint32 id = txtRenummer->text().toInt();
            const bool ok = R.ReZuordnungen(false, id, OhneAbrechnung, IstRechnung);
            KopfAnzeigen();
            if (!ok) {
                summenZurueck();
                // The store has said once what is wrong (a discount out of
                // its limits, lines another workstation invoiced meanwhile);
                // the grid below shows the lines as they are now, and the
                // header keeps what the user typed, so that a corrected
                // value is read as the kind the user chose.
                NichtsGefunden = true;
                kopfBehalten = true;
            }
        }

        // Refresh: the view as it was, the grid, the header.
        if (Row() + 1 > Rows()) {
            zeile = TextMatrix(1, 0).toInt();
            art = TextMatrix(1, 1) == QStringLiteral("B") ? Zeilenart::Aufenthalt : Zeilenart::Posten;
        }
        m_blockAnsichtLaeuft = m_adressAnsichtLaeuft = true;
        // In an exclusive group a button goes off only when another one goes on. So the wanted
        // button is checked, instead of unchecking the present one.
        if (opAnzeige[1]->isChecked() != anzeige1)
            opAnzeige[anzeige1 ? 1 : 0]->setChecked(true);
        if (opRePosten[1]->isChecked() != rePosten1)
            opRePosten[rePosten1 ? 1 : 0]->setChecked(true);
        m_blockAnsichtLaeuft = m_adressAnsichtLaeuft = false;
        // Comes after the views are restored, because the address and the block choice are read
        // from the radio buttons.
        FlexgridFuellenPosten(zeile, opRePosten[1]->isChecked() ? BoundText(*cboGastNeu).toInt() : 0,
                              opAnzeige[1]->isChecked());
        ZeileAuswerten(zeile, art);
        if (Modus != 0) {
            // After a cancellation the header shows the defaults again, so that no total or
            // discount of the cancelled document passes into the next one.
            txtMWST->clear();
            txtNetto->clear();
            txtBrutto->clear();
            cboRabattText->setEditText(QStringLiteral("Rabatt"));
            cboRabatt_betrag->setEditText(QString());
            cboRabatt->setEditText(QStringLiteral("Betrag"));
            cboZahlart->setEditText(QStringLiteral("Bar"));
            chAnzahlung->setChecked(false);
        } else if (!kopfBehalten) {
            KopfUebertragen();
            R.RechnungsdatumZahlartFinden(txtRenummer->text().toInt());
            txtRenummer_Change();
        }
        ende();
    } catch (const std::exception&) {
        // Ends quietly; what was written stays.
    }
}

// ---------------------------------------------------------------------------
// Payments, pay and overview buttons

void frmRechnungPo::ZahlungsuebersichtOeffnen(bool NeueZahlung)
{
    try {
        // The payments window gets part of its input from the program state and part from the
        // call, so the state has to be filled before Zahlung is called.
        Programmzustand& P = Prog();
        P.ZahlungBelegungsListe = txtAlleBelegungen->text();
        P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        ZahlungAufruf a;
        a.IDBelegungbeiTeilzahlung = txtIDBelegung->text().toInt();
        P.ZahlungNeuAnlegen = NeueZahlung;
        DoEvents();
        // Set to 0 after DoEvents and right before the window opens, so a value left by an event
        // handled in between does not reach it.
        P.ZahlungVorgabeID = 0;
        PlanFenster().Zahlung(a);
        SteuerelementeSetzen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Opens the pay dialog only for an invoice that is settled and not yet fully paid. In other cases
// the click just refreshes the controls.
void frmRechnungPo::cmdBezahlen_Click()
{
    try {
        if (!OffeneEingabePruefen())
            return;
        const qint32 n = txtRenummer->text().toInt();
        // The helper is created at the first click and kept for the later ones.
        if (!m_abrechnen)
            m_abrechnen = std::make_unique<clsRechnungAbrechnen>();
        if (m_abrechnen->RechnungIstAbgerechnet(n) && !RechnungGlobal().RechnungIstVollstBezahlt(n)) {
            Prog().ZahlungBelegungsListe = txtAlleBelegungen->text();
            // The inner try keeps an exception from the dialog away from the outer one, so the
            // controls are refreshed and the mark is cleared either way.
            try {
                PlanFenster().Abrechnen({n, txtIDBelegung->text().toInt(), 0});
            } catch (const std::exception&) {
                // The dialog reports its own failures.
            }
        }
        SteuerelementeSetzen();
        txtSchliessenMeldung->setText(QStringLiteral("0"));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Opens the same overview as DokumentDrucken does, but with true, which asks for a new payment to
// be set up. A Cancel in either question opens nothing.
void frmRechnungPo::cmdZahlDetails_Click()
{
    if (RechnungsadressePruefen() && OffeneEingabePruefen())
        ZahlungsuebersichtOeffnen(true);
}

void frmRechnungPo::cmdUeebersicht_Click()
{
    try {
        ZahlungAdrAufruf a;
        // A negative key is passed on as 0. The stay may be missing here, the address may not:
        // without it the window stays closed and the user is asked to choose one.
        a.IDBelegung = std::max(0, txtIDBelegung->text().toInt());
        const qint32 adresse = BoundText(*cboGastNeu).toInt();
        if (adresse != 0) {
            a.IDAdresse = adresse;
            DoEvents();
            PlanFenster().ZahlungAdr(a);
        } else {
            MsgBox(QStringLiteral("Wählen Sie einen Eintrag im Feld 'Nachname'."), MsgIcon::Information,
                   Prog().Programmtitel);
        }
    } catch (const FensterBereitsGeoeffnet&) {
        // This handler stands before the general one, which would otherwise take the exception
        // first if it derives from std::exception. A window already open is a notice and not an
        // error.
        MsgBox(QStringLiteral("Das Adressübersichtsformular ist bereits geöffnet."), MsgIcon::Information);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
