// The reservation editor's state row (check-in/check-out toggle, today
// button, settled and paid buttons, the guard of a settled reservation), its
// links to the invoice editor, the payment dialog and the account overviews,
// and the menu items of its own settings and of printing the window.
#include "reservation/frmReservierung.h"

#include "common/Einstellungswerte.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "invoices/clsADresse.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "reservation/Aufenthalt.h"
#include "reservation/Schluesselmodell.h"
#include "reservation/Status.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <memory>
#include <stdexcept>

namespace kv {

using namespace reservierung;

namespace {

const QString kAngebot = QStringLiteral("Angebot");
const QString kStatusJa = QStringLiteral("Ja");

// The value is clamped before the cast because converting a double outside the qint32 range is
// undefined: "3000000000" becomes 2147483647. The callers below take 0 to mean that nothing is
// saved or chosen yet.
qint32 Nummer(const QString& text)
{
    return qint32(qBound(-2147483648.0, Val(text), 2147483647.0));
}

} // namespace

// Expects the buttons and actions to exist already and to run once per form: a second call would
// connect each slot again, so that one click ran it twice.
void frmReservierung::StatusVerbinden()
{
    connect(lbChecked, &QPushButton::clicked, this, &frmReservierung::lbChecked_Click);
    connect(cmdHeute, &QPushButton::clicked, this, &frmReservierung::cmdHeute_Click);
    connect(cmdAbgerechnet, &QPushButton::clicked, this, &frmReservierung::cmdAbgerechnet_Click);
    connect(cmdBezahlt, &QPushButton::clicked, this, &frmReservierung::cmdBezahlt_Click);
    connect(cmdRechnung, &QPushButton::clicked, this, &frmReservierung::cmdRechnung_Click);
    connect(cmdZahlDetails, &QPushButton::clicked, this, &frmReservierung::cmdZahlDetails_Click);
    connect(mnuStatus, &QAction::triggered, this, &frmReservierung::mnuStatus_Click);
    connect(mnuNummerEinstellen, &QAction::triggered, this, &frmReservierung::mnuNummerEinstellen_Click);
    connect(mnuGroesse, &QAction::triggered, this, &frmReservierung::mnuGroesse_Click);
    connect(mnuResDrucken, &QAction::triggered, this, &frmReservierung::mnuResDrucken_Click);
    connect(mnuRechnungAdr, &QAction::triggered, this, &frmReservierung::mnuRechnungAdr_Click);
    connect(mnuRechnungsadresse, &QAction::triggered, this, &frmReservierung::mnuRechnungsadresse_Click);

    // A settled reservation never counts as changed: whatever marks a
    // change is taken back at once, so closing it asks nothing.
    connect(Aenderung, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The inner setText fires textChanged again, but now with "Nein", which fails this test,
        // so the handler ends after one round. The green of cmdAbgerechnet is what marks the
        // reservation as settled here.
        if (text == kStatusJa && Farbe(cmdAbgerechnet) == FarbeGruen)
            Aenderung->setText(QStringLiteral("Nein"));
    });

    Hilfe(cmdHeute, QStringLiteral("Verändert den Status und ändert das Anfangs- bzw. Enddatum der Reservierung auf "
                                   "heute."));
    Hilfe(cmdAbgerechnet, QStringLiteral("Wenn die Reservierung bereits abgerechnet wurde, können keine Änderungen "
                                         "mehr vorgenommen werden, ohne vorher die Rechnung zu stornieren."));
    Hilfe(cmdBezahlt, QStringLiteral("Dieses Feld wird nur grün gekennzeichnet, wenn die Reservierung und die "
                                     "Zusatzposten dieser Reservierung abgerechnet und bezahlt wurden."));
    const QString vorgabe = QStringLiteral(
        "Sie können unter 'Datei - Formulargröße als Vorgabe speichern' die derzeitige Größe des Formulars "
        "einstellen. Das Reservierungsformular öffnet sich dann in der derzeit gewählten Größe.");
    for (QPushButton* b : cmdGroesser)
        Hilfe(b, QStringLiteral("Erweitert das Formular, um weitere Daten anzuzeigen(ALT+g).\r") + vorgabe);
    for (QPushButton* b : cmdKleiner)
        Hilfe(b, QStringLiteral("Verkleinert das Formular (ALT+k).\r") + vorgabe);
}

// ---------------------------------------------------------------------------
// Check-in and check-out

bool frmReservierung::Umschalten()
{
    Programmzustand& P = Prog();
    // An offer cannot be checked in or out. The focus goes to the field that has to change first,
    // and nothing else in the form is touched.
    if (cboArt->currentText() == kAngebot) {
        MsgBox(QStringLiteral("Bitte ändern Sie zunächst das Feld ") + lbArt->text() + QStringLiteral("."),
               MsgButtons::OK, QStringLiteral("Angebot/Status"));
        cboArt->setFocus();
        return false;
    }
    // The button's colour holds the state: any colour but light red counts as checked in, so
    // recolouring the button elsewhere changes what the next click does.
    const bool eingecheckt = Farbe(lbChecked) != FarbeHellrot;
    // CheckUmschalten takes the present state and the three dates as text and returns the new
    // state with its dates. The form and the database change only after its answer, so a refusal
    // leaves arrival, departure, colours and the stored state as they were.
    const Checkwechsel w = CheckUmschalten(eingecheckt, fldCheckDatum->text(), fldVon->text(), fldBis->text());
    if (w.Verweigert) {
        MsgBox(QStringLiteral("Das Anfangs- und Enddatum würde durch diesen Vorgang gleichgesetzt. Bitte korrigieren "
                              "Sie den Eintrag."),
               MsgButtons::OK, P.Programmtitel);
        // Only the check date is replaced on a refusal, with the one CheckUmschalten hands back.
        fldCheckDatum->setText(w.CheckDatum);
        return false;
    }
    if (w.Eingecheckt) {
        // The state is written at once; the moved date waits for the save.
        CheckedSpeichern(*P.DBBelegung, EigeneID(), true);
        lbChecked->setText(QStringLiteral("&Checked in"));
        Faerben(lbChecked, FarbeGruen);
        // A check-in moves the arrival and leaves the departure alone; the check-out branch does
        // the reverse with fldBis.
        fldVon->setText(w.Von);
        fldCheckDatum->setText(w.CheckDatum);
        Faerben(cmdHeute, FarbeGruen);
    } else {
        lbChecked->setText(QStringLiteral("&Checked out"));
        Faerben(lbChecked, FarbeHellrot);
        fldBis->setText(w.Bis);
        fldCheckDatum->setText(w.CheckDatum);
        Faerben(cmdHeute, FarbeHellrot);
        CheckedSpeichern(*P.DBBelegung, EigeneID(), false);
    }
    // Nights and price follow the moved date before anything can save it.
    if (BetragLesen(cboTarif->currentText()).value_or(0) != 0)
        subSetPreis();
    // The question comes only after a check-out and only while the paid button is not green; the
    // && keeps the message box from showing otherwise. The new state is already stored by then, so
    // answering No does not undo the check-out.
    if (!w.Eingecheckt && Farbe(cmdBezahlt) != FarbeGruen
        && MsgBox(QStringLiteral("Rechnung jetzt drucken?"), MsgButtons::YesNo, QStringLiteral("check out"))
               == MsgResult::Yes)
        RechnungspostenOeffnen();
    // True means that the state was switched, whatever was answered about the invoice. Both click
    // handlers below ignore the result.
    return true;
}

// Uses the check date as it stands in the field, whereas cmdHeute_Click puts today there first.
// The exception is caught here because Qt does not support exceptions leaving a slot.
void frmReservierung::lbChecked_Click()
{
    try {
        Umschalten();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdHeute_Click()
{
    try {
        // Tested before the check date is overwritten, so a settled reservation keeps the date it
        // shows.
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet. Sie können das Datum nicht mehr "
                                  "ändern, ohne die Rechnung zu stornieren."),
                   MsgButtons::OK, Prog().Programmtitel);
            return;
        }
        // An offer is refused before any date is touched, so the check date
        // keeps the date it belongs to.
        if (cboArt->currentText() != kAngebot)
            fldCheckDatum->setText(Heute().toString(QStringLiteral("dd.MM.yyyy")));
        // Also called for an offer, so that Umschalten shows its message and moves the focus.
        Umschalten();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Settled and paid

void frmReservierung::cmdAbgerechnet_Click()
{
    // The click does not colour the button itself. The colour is brought up to date by
    // AbgerechnetAnzeigen once the invoice editor has returned.
    RechnungspostenOeffnen();
}

void frmReservierung::cmdBezahlt_Click()
{
    const Programmzustand& P = Prog();
    try {
        // The click leads to whichever step is still due: saving, then settling in the invoice
        // editor, then paying. Like cmdAbgerechnet it sets no mark itself.
        const qint32 id = EigeneID();
        if (id == 0) {
            MsgBox(QStringLiteral("Bitte speichern Sie zunächst die Daten."), MsgIcon::Information, P.Programmtitel);
            return;
        }
        if (Farbe(cmdAbgerechnet) != FarbeGruen) {
            MsgBox(QStringLiteral("Es wurden noch nicht alle Posten dieser Reservierung abgerechnet."),
                   MsgIcon::Critical, QStringLiteral("Hinweis"));
            RechnungspostenOeffnen();
            return;
        }
        // Payments are offered only when the settled reservation has invoice lines; without any,
        // the invoice editor opens instead.
        if (RechnungszeilenVorhanden(*P.DBBelegung, id))
            ZahlungenOeffnen();
        else
            RechnungspostenOeffnen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuStatus_Click()
{
    try {
        // This is the guest's address ID, not the reservation's. With no guest chosen it is 0; the
        // call below still runs, but the paid mark is not read again.
        const qint32 id = Nummer(BoundText(*cboGastNeu));
        clsADresse adresse;
        adresse.AlteReservierungenAendern(id);
        if (id != 0)
            BezahltAnzeigen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Invoice editor and payment dialog

void frmReservierung::cmdRechnung_Click()
{
    RechnungspostenOeffnen();
}

void frmReservierung::cmdZahlDetails_Click()
{
    ZahlungenOeffnen();
}

void frmReservierung::RechnungspostenOeffnen()
{
    // Pending changes are saved first, then the editor opens with the stored ID, and finally the
    // marks and the billing address are read back. Each early return must enable cmdRechnung
    // again, except after m_entladen is set, when the form's widgets are left alone.
    Programmzustand& P = Prog();
    DoEvents();
    // Disabled for the whole run, because the DoEvents calls and message boxes below let further
    // clicks through.
    cmdRechnung->setEnabled(false);
    try {
        // Two flags are tested: the form's own, set around the call below, and one in the program
        // state shared by all windows.
        if (m_RechnungOffen || P.RechnungGeoeffnet) {
            MsgBox(QStringLiteral("Das Rechnungsformular ist bereits geöffnet."), MsgButtons::OK);
            cmdRechnung->setEnabled(true);
            return;
        }
        // A pending change is saved only while the settled button is light red; with any other
        // colour the editor opens on the data already stored.
        if (Aenderung->text() == kStatusJa && Farbe(cmdAbgerechnet) == FarbeHellrot) {
            // Like every command that saves, it says where the stay goes:
            // into the waiting position exactly when it has no room.
            P.InWarteposition = fldZimmer->currentText().isEmpty();
            KuerzelBilden();
            const bool gespeichert = Reserv();
            // Taken back right after the save, and again in the catch block, so that a later save
            // does not inherit the waiting position.
            P.InWarteposition = false;
            // The form can be unloaded while Reserv runs, so this is tested before any widget is
            // used.
            if (m_entladen)
                return;
            if (!gespeichert) {
                MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden."), MsgIcon::Critical,
                       P.Programmtitel);
                cmdRechnung->setEnabled(true);
                return;
            }
            P.NeueReservierung = false;
        }
        // Answering No does not stop the opening; AdressAenderung stays set and the address
        // remains unsaved.
        if (AdressAenderung->text() == kStatusJa
            && MsgBox(QStringLiteral("Änderungen der Adresse speichern?"), MsgButtons::YesNo, P.Programmtitel)
                   == MsgResult::Yes)
            cmdAdresseSpeichern_Click();
        // Read only after the save, so that a reservation stored just above is found with its new
        // ID.
        const qint32 id = Nummer(fldID->text());
        if (id == 0) {
            MsgBox(QStringLiteral("Bitte speichern Sie zunächst die Reservierung."), MsgButtons::OK, P.Programmtitel);
            cmdRechnung->setEnabled(true);
            return;
        }
        // A stay without a room is passed on as an offer too, whatever its kind says.
        const bool angebot = cboArt->currentText() == kAngebot || fldZimmer->currentText().isEmpty();
        DoEvents();
        if (PlanFenster().Rechnung) {
            m_RechnungOffen = true;
            // Clears the flag when the block is left, also by an exception; otherwise the form
            // would report the editor as open from then on. It holds a reference to a member, so
            // the form object must outlive the call even if it is unloaded meanwhile.
            struct Zuruecksetzen {
                bool& offen;
                ~Zuruecksetzen() { offen = false; }
            } zuruecksetzen{m_RechnungOffen};
            PlanFenster().Rechnung(id, angebot);
        }
        if (m_entladen)
            return;
        DoEvents();
        AbgerechnetAnzeigen();
        BezahltAnzeigen();
        // The invoice editor may have given the stay a billing address.
        const std::optional<qint32> adresse = RechnungsadresseLesen(*P.DBBelegung, id);
        // Only a non-zero address that differs from the selected one is taken over: with 17 stored
        // and "17" selected, the combo and the change mark stay untouched.
        if (adresse && *adresse != 0 && QString::number(*adresse) != BoundText(*cboAdrRechnung)) {
            BoundTextSetzen(*cboAdrRechnung, QString::number(*adresse));
            // The address comes from the database, so selecting it must not count as a change to
            // save.
            Aenderung->setText(QStringLiteral("Nein"));
        }
    } catch (const std::exception& e) {
        P.InWarteposition = false;
        FehlerMelden(e);
    }
    if (!m_entladen)
        cmdRechnung->setEnabled(true);
}

void frmReservierung::ZahlungenOeffnen()
{
    Programmzustand& P = Prog();
    setBusyPointer(true);
    try {
        const qint32 id = Nummer(fldID->text());
        if (id == 0) {
            setBusyPointer(false);
            MsgBox(QStringLiteral("Bitte speichern Sie zunächst die Daten der Reservierung."), MsgIcon::Information,
                   P.Programmtitel);
            return;
        }
        // A copy, so that the dialog below gets the ID read from the form whatever the call does
        // with its argument.
        qint32 belegung = id;
        P.ZahlungBelegungsListe = RechnungGlobal().AlleBelegungenAufListen(belegung, 0);
        DoEvents();
        // The dialog gets only the ID as an argument; the rest of its presets travel through the
        // program state and must be set before the call.
        P.ZahlungNeuAnlegen = true;
        P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
        DoEvents();
        setBusyPointer(false);
        P.ZahlungVorgabeID = 0;
        if (PlanFenster().Zahlung)
            PlanFenster().Zahlung(ZahlungAufruf{id, std::nullopt});
        // The busy pointer was taken back before the dialog opened, so this return leaves none
        // behind.
        if (m_entladen)
            return;
        DoEvents();
        AbgerechnetAnzeigen();
        BezahltAnzeigen();
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
    setBusyPointer(false);
}

// ---------------------------------------------------------------------------
// Menu bar

void frmReservierung::mnuNummerEinstellen_Click()
{
    try {
        if (PlanFenster().BeNummer)
            PlanFenster().BeNummer();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuGroesse_Click()
{
    Programmzustand& P = Prog();
    try {
        // The small form is at most 10000 twips wide.
        const QString groesse = property("Breite").toInt() <= 10000 ? QStringLiteral("klein") : QStringLiteral("gross");
        db::DatabasePtr arbeitsplatz = db::Workspace::instance().openDatabase(P.PfadBeispielDB, databasePassword());
        ParameterZeileSchreiben(*arbeitsplatz, QStringLiteral("Res_Groesse"), {groesse});
        // Set only after the row is written: if opening or writing throws, the running program
        // keeps its old size.
        P.ResGroesse = groesse;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// bgr has red in the lowest byte, so 0x0000FF is red. Schaltflaechenfarbe is not converted but
// stands for the application's default window colour.
void frmReservierung::FormfarbeSetzen(qint32 bgr)
{
    setProperty("BackColor", bgr);
    QPalette p = palette();
    p.setColor(QPalette::Window,
               bgr == Schaltflaechenfarbe ? QPalette().color(QPalette::Window) : colorFromBgr(std::uint32_t(bgr)));
    setPalette(p);
}

void frmReservierung::mnuResDrucken_Click()
{
    try {
        // White before grab(), so that the window's grey is not printed. Both ways out of this
        // function must restore the button colour.
        FormfarbeSetzen(0xFFFFFF);
        QPrinter* drucker = PlanFenster().Drucker ? PlanFenster().Drucker() : nullptr;
        // Declared before the painter and outside the if, so that an own printer lives until the
        // painter is destroyed, also when an exception is thrown.
        std::unique_ptr<QPrinter> eigener;
        if (!drucker) {
            eigener = std::make_unique<QPrinter>(QPrinter::HighResolution);
            drucker = eigener.get();
        }
        const QPixmap bild = grab();
        QPainter maler;
        if (!maler.begin(drucker))
            throw std::runtime_error("Der Drucker ist nicht bereit.");
        // The window's image across the page width, at most its height.
        const QRectF seite = drucker->pageLayout().paintRectPixels(drucker->resolution()).translated(
            -drucker->pageLayout().paintRectPixels(drucker->resolution()).topLeft());
        // The smaller of the two scales wins: an image of 1000 x 500 on a page of 4000 x 6000 is
        // drawn at 4000 x 2000, one of 500 x 1000 at 3000 x 6000.
        const QSizeF passend = QSizeF(bild.size()).scaled(seite.size(), Qt::KeepAspectRatio);
        maler.drawPixmap(QRectF(QPointF(0, 0), passend), bild, QRectF(bild.rect()));
        maler.end();
    } catch (const std::exception& e) {
        FormfarbeSetzen(Schaltflaechenfarbe);
        FehlerMelden(e);
        return;
    }
    FormfarbeSetzen(Schaltflaechenfarbe);
}

void frmReservierung::Kontouebersicht(const QComboBox* combo, const QString& Meldung)
{
    try {
        ZahlungAdrAufruf aufruf;
        // May be 0 for an unsaved reservation; only the address is required, since the overview is
        // opened for an account.
        aufruf.IDBelegung = Nummer(fldID->text());
        const qint32 adresse = Nummer(BoundText(*combo));
        if (adresse == 0) {
            MsgBox(Meldung, MsgIcon::Information, Prog().Programmtitel);
            return;
        }
        aufruf.IDAdresse = adresse;
        DoEvents();
        if (PlanFenster().ZahlungAdr)
            PlanFenster().ZahlungAdr(aufruf);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuRechnungAdr_Click()
{
    Kontouebersicht(cboGastNeu, QStringLiteral("Wählen Sie einen Eintrag im Feld 'Nachname'."));
}

void frmReservierung::mnuRechnungsadresse_Click()
{
    Kontouebersicht(cboAdrRechnung, QStringLiteral("Wählen Sie einen Eintrag im Feld 'Rechnungsadresse'."));
}

} // namespace kv
