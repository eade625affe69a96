// The reservation editor's documents: offer, confirmation and registration
// form through the merge layer, the saved copies, the further documents.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"

#include "addresses/frmWeitere.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/WordHilfen.h"
#include "common/Zusatzposten.h"
#include "common/clsMWST.h"
#include "common/Planfenster.h"
#include "common/Verknuepfung.h"
#include "invoices/clsAbsender.h"
#include "reservation/Reservierungsdokumente.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/WeitereDokumente.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "masterdata/clsSaisonpreis.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "reservation/frmCollision.h"
#include "reservation/Speichern.h"
#include "reservation/frmZimmerauswahl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

// ---------------------------------------------------------------------------
// Documents: offer, confirmation and registration form through the merge
// layer, the saved copies, the further documents

void frmReservierung::DokumenteVerbinden()
{
    connect(cmdAnmeldung, &QPushButton::clicked, this, &frmReservierung::cmdAnmeldung_Click);
    connect(cmdBestVorschau, &QPushButton::clicked, this, &frmReservierung::cmdBestVorschau_Click);
    connect(mnuvorhAngebot, &QAction::triggered, this, &frmReservierung::mnuvorhAngebot_Click);
    connect(mnuVorhBest, &QAction::triggered, this, &frmReservierung::mnuVorhBest_Click);
    connect(mnuVorhRechnung, &QAction::triggered, this, &frmReservierung::mnuVorhRechnung_Click);
    // The five actions sit at positions 0 to 4, while mnuDok_Click expects menu numbers 6 to 10,
    // so the action at position 2 reports itself as 8. DokumentMenueLaden uses the same shift of
    // 6, and the two must change together.
    for (int i = 0; i < 5; ++i)
        connect(mnuDok[std::size_t(i)], &QAction::triggered, this, [this, i] { mnuDok_Click(i + 6); });
    connect(mnuPfade, &QAction::triggered, this, &frmReservierung::mnuPfade_Click);
    Hilfe(cmdAnmeldung, QStringLiteral("Öffnet die Anmeldung und checkt den Gast ein."));
    Hilfe(cmdBestVorschau, BestVorschauHilfe());
    Hilfe(cmdRechnung, QStringLiteral("Öffnet die Übersicht für die Angebots-, Rechnungs- bzw. "
                                      "Bestätigungserstellung."));
    DokumentMenueLaden();
}

// The caption of cmdBestVorschau is tested first and cboArt second. The text fits the state at the
// moment of the call; DokumenteVerbinden hands it to Hilfe as a plain string, so a later change of
// caption or kind needs a fresh call to show up.
QString frmReservierung::BestVorschauHilfe() const
{
    if (cmdBestVorschau->text() == QStringLiteral("Bestätigung (ein&f.)"))
        return QStringLiteral("Öffnet eine einfache Reservierungsbestätigung.");
    if (cboArt->currentText() != QLatin1String("Angebot"))
        return QStringLiteral("Speichert die Reservierung in der Warteposition und öffnet die Vorschau des "
                              "Angebots.");
    return QStringLiteral("Speichert das Angebot und öffnet die Druckvorschau.");
}

// The caption of cmdBestVorschau serves as the mode: with any text but "Bestätigung (ein&f.)" the
// window holds an offer, and the form is refused. Otherwise ReservierungDrucken saves and prints,
// and then a guest not yet checked in can be checked in by clicking lbChecked, so that the label's
// own handler does the work.
void frmReservierung::cmdAnmeldung_Click()
{
    Programmzustand& P = Prog();
    // Disabled for the whole run, because DoEvents lets waiting input through and a second click
    // would start another print inside this one.
    cmdAnmeldung->setEnabled(false);
    try {
        if (cmdBestVorschau->text() != QStringLiteral("Bestätigung (ein&f.)")) {
            MsgBox(QStringLiteral("Für ein Angebot kann keine Anmeldung gedruckt werden."), MsgButtons::OK);
        } else {
            P.InWarteposition = false;
            DokumentGlobal().DruckVorschau = true;
            DoEvents();
            ReservierungDrucken(false, true);
            // Printing handles events and may see the window closed, so IstEntladen is asked
            // before the label is read. The && order also keeps the question away from a guest who
            // is already checked in.
            if (!IstEntladen() && lbChecked->text() == QLatin1String("&Checked out")
                && MsgBox(QStringLiteral("Gast einchecken?"), MsgButtons::YesNo | MsgIcon::Question)
                       == MsgResult::Yes)
                lbChecked->click();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    // Placed after the catch, so the button comes back after an error as well.
    cmdAnmeldung->setEnabled(true);
}

// A settled reservation, marked by the green cmdAbgerechnet, is refused at once. Otherwise the
// button's own caption decides between offer and confirmation. InWarteposition and DruckVorschau
// are program-wide and have to be set before ReservierungDrucken, which saves and prints without
// taking them as arguments.
void frmReservierung::cmdBestVorschau_Click()
{
    Programmzustand& P = Prog();
    cmdBestVorschau->setEnabled(false);
    try {
        if (Farbe(cmdAbgerechnet) == FarbeGruen) {
            MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
        } else if (cmdBestVorschau->text() != QStringLiteral("Bestätigung (ein&f.)")) {
            // An offer without a room goes into the waiting position.
            P.InWarteposition = fldZimmer->currentText().isEmpty();
            DokumentGlobal().DruckVorschau = true;
            DoEvents();
            ReservierungDrucken(true, false);
        } else {
            P.InWarteposition = false;
            DokumentGlobal().DruckVorschau = true;
            DoEvents();
            ReservierungDrucken(false, false);
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    cmdBestVorschau->setEnabled(true);
}

// Saves first, then collects the items into D.Posten, then has DokumentErstellen build the
// document from them. Each step returns early when it fails or is cancelled, so no document is
// made from a reservation that could not be saved.
void frmReservierung::ReservierungDrucken(bool IstAngebot, bool IstAnmeldung)
{
    Programmzustand& P = Prog();
    Dokumentwerte& D = DokumentGlobal();
    // The registration form is exempt: it can still be printed for a reservation that is already
    // settled.
    if (!IstAnmeldung && Farbe(cmdAbgerechnet) == FarbeGruen) {
        MsgBox(QStringLiteral("Diese Reservierung wurde bereits abgerechnet."), MsgButtons::OK, P.Programmtitel);
        return;
    }
    D.DruckBestaetigung = true;
    if (!Reserv()) {
        MsgBox(QStringLiteral("Die Reservierung konnte nicht gespeichert werden."), MsgButtons::OK,
               QStringLiteral("Speicherkontrolle"));
        return;
    }
    DoEvents();
    const bool wort = WordVorhanden();
    // An offer without a word processor ends here, saved.
    if (!wort && IstAngebot)
        return;
    const clsAbsender absender;
    const double mwst = Prog().MwStSatz;
    if (wort && !IstAnmeldung) {
        RechnungspostenAufruf a;
        a.Titel = IstAngebot ? QStringLiteral("Weitere Posten für das Angebot")
                             : QStringLiteral("Weitere Posten für die Reservierung");
        a.Vorname = txtVorname->text();
        a.Gastname = cboGastNeu->currentText();
        a.Preis = fldPreis->text();
        a.MwStSatz = mwst;
        // The rate for the extra items is asked for by today's date, not by the dates of the stay.
        a.MwStSatzZusatz = MWSTGlobal().HoechsterSatzVonDatum(germanDate(Heute()));
        a.Druckanzahl = absender.Druckanzahl;
        PlanFenster().Rechnungsposten(a);
        // Cancelling the item dialog is reported through this shared flag. It is cleared here, or
        // the next print would stop at the same place although nobody cancelled it. The
        // reservation itself stays saved, since Reserv has already run.
        if (D.ZusatzpostenAbbruch) {
            D.ZusatzpostenAbbruch = false;
            return;
        }
    } else {
        // Reached by the registration form, and by a confirmation when no word processor is
        // present. In both cases the items come without asking the user.
        PostenOhneDialog(D.Posten, fldPreis->text(), mwst, absender.Druckanzahl);
    }
    // Done after the branches, so that items from the dialog and items made without it both get
    // the currency before DokumentErstellen reads D.Posten.
    WaehrungSetzen(D.Posten, frPreise->title(), P.Waehrungstext);
    DokumentErstellen(IstAngebot, IstAnmeldung);
}

// Turns the saved reservation and D.Posten into merge data, writes these to the data source of the
// document kind and then has the document made. Errors are reported here and do not reach the
// catch blocks of the button handlers.
void frmReservierung::DokumentErstellen(bool IstAngebot, bool IstAnmeldung)
{
    Programmzustand& P = Prog();
    Dokumentwerte& D = DokumentGlobal();
    // IstAngebot is tested first: true with either second value gives the offer, false and true
    // the registration form, false and false the confirmation.
    const Reservierungsdokument art = IstAngebot     ? Reservierungsdokument::Angebot
                                      : IstAnmeldung ? Reservierungsdokument::Anmeldung
                                                     : Reservierungsdokument::Bestaetigung;
    try {
        const bool wort = WordVorhanden();
        D.AbsenderDrucken = AbsenderDruckenLesen();
        if (!wort) {
            MsgBox(QStringLiteral("Die Ausdrucke des Kalvora benötigen ein Textverarbeitungsprogramm, das "
                                  "RTF-Dokumente öffnet (LibreOffice Writer)."),
                   MsgButtons::OK, P.Programmtitel);
            return;
        }
        const qint32 id = fldID->text().toInt();
        DokumentAngaben a;
        a.art = art;
        a.Vorschau = D.DruckVorschau;
        a.MitAbsender = D.AbsenderDrucken;
        a.Einheiten = BeschriftungLesen(QStringLiteral("F2"));
        a.heute = Heute();
        const QString text = ReservierungsDatenquelle(id, D.Posten, a);
        QString fehler;
        // The data file has to be complete before the merge starts. If writing fails, the method
        // ends here, so that no document is made from data that were not written.
        if (!writeMergeDataFile(DatenquellenPfad(art), text, &fehler)) {
            MsgBox(fehler + QStringLiteral("(75/2)"), MsgButtons::OK, P.Programmtitel);
            return;
        }
        // The abbreviation travels through the shared object, as the call below has no parameter
        // for it; it must be set first.
        WordGlobal().DokumentKuerzel = fldKuerzel->text();
        WordDokumentErstellen(D.DruckVorschau, DokumentArtText(art), {cmdBestVorschau, cmdRechnung});
    } catch (const db::DbError& e) {
        // Caught ahead of the general case so that the database's number gets into the message:
        // number 3022 ends the text with "(3022/2)", while other exceptions end it with "(0/2)".
        MsgBox(e.description() + QStringLiteral("(%1/2)").arg(e.jetNumber()), MsgButtons::OK,
               P.Programmtitel);
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()) + QStringLiteral("(0/2)"), MsgButtons::OK, P.Programmtitel);
    }
}

// Common path of the three menu entries for saved documents, which differ in the folder and in the
// message for a document that is not found. An empty abbreviation ends it silently, as there is
// nothing to search by.
void frmReservierung::VorhandenesOeffnen(const QString& ordner, const QString& meldung)
{
    const QString kuerzel = fldKuerzel->text();
    if (kuerzel.isEmpty())
        return;
    const QString pfad = GespeichertesDokument(ordner, kuerzel);
    if (pfad.isEmpty()) {
        MsgBox(meldung, MsgButtons::OK, Prog().Programmtitel);
        return;
    }
    if (!PlanFenster().DokumentOeffnen(pfad))
        MsgBox(DokumentNichtAngezeigtText(pfad), MsgIcon::Information, Prog().Programmtitel);
}

void frmReservierung::mnuvorhAngebot_Click()
{
    const VorhandenesDokument d = VorhandenesAngebot();
    VorhandenesOeffnen(d.ordner, d.meldung);
}

void frmReservierung::mnuVorhBest_Click()
{
    const VorhandenesDokument d = VorhandeneBestaetigung();
    VorhandenesOeffnen(d.ordner, d.meldung);
}

void frmReservierung::mnuVorhRechnung_Click()
{
    const VorhandenesDokument d = VorhandeneRechnung();
    VorhandenesOeffnen(d.ordner, d.meldung);
}

// PfadeGlobal.Menuenamen is indexed by menu number and mnuDok from zero, so name 6 goes to action
// 0 and name 10 to action 4. Runs at start-up and again when mnuPfade_Click has changed the
// entries.
void frmReservierung::DokumentMenueLaden()
{
    for (int k = 6; k <= 10; ++k)
        mnuDok[std::size_t(k - 6)]->setText(PfadeGlobal.Menuenamen[std::size_t(k)]);
}

void frmReservierung::mnuDok_Click(int Index)
{
    try {
        if (Index < 6 || Index > 10)
            return;
        // The address number is passed as a function, so it is read from the field when the callee
        // asks for it. Blanks around it are accepted, " 12 " giving 12; an empty text or "12a"
        // throws, which stops the opening and is reported below.
        WeiteresDokumentOeffnen(PfadeGlobal, Index, [this] {
            bool zahl = false;
            const qint32 id = txtIDadresse->text().trimmed().toInt(&zahl);
            if (!zahl)
                throw std::runtime_error("Typen unverträglich");
            return id;
        });
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::mnuPfade_Click()
{
    try {
        // The editor's entries are 6 to 10.
        if (WeiteresDokumentEinrichten(PfadeGlobal, 5))
            DokumentMenueLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
