// The reservation context menu of a plan cell: opening the reservation,
// check-in and check-out, the invoice editor, payments, the account
// overviews and the payment status.
#include "plan/frmMain.h"

#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/ReservierungsAufruf.h"
#include "common/Werkzeuge.h"
#include "invoices/clsRechnung.h"
#include "plan/Reservierungsstatus.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <stdexcept>

namespace kv {

// Builds the menu once; subZellenMenue adapts its items to the cell before each display. The
// window is the parent and so deletes the menu.
void frmMain::ZellenmenueAnlegen()
{
    auto eintrag = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuKontRes = new QMenu(QStringLiteral("KontReservierung"), this);
    mnuKontRes->setObjectName(QStringLiteral("mnuKontRes"));
    mnKontuRes_Oeffnen = eintrag(mnuKontRes, "mnKontuRes_Oeffnen", QStringLiteral("&Reservierung öffnen"));
    mnuKontRes->addSeparator();
    mnuKontCheckIn = eintrag(mnuKontRes, "mnuKontCheckIn", QStringLiteral("Check &in"));
    mnuKontCheck_aus = eintrag(mnuKontRes, "mnuKontCheck_aus", QStringLiteral("Check &out"));
    mnuKontRes->addSeparator();
    mnuKontRechnung = eintrag(mnuKontRes, "mnuKontRechnung", QStringLiteral("R&echnungen"));
    mnuKontZahlungen = eintrag(mnuKontRes, "mnuKontZahlungen", QStringLiteral("&Zahlungen"));
    mnuKontRes->addSeparator();
    mnuKontResAdresse = eintrag(mnuKontRes, "mnuKontResAdresse", QStringLiteral("&Übersicht für Reservierungsadresse"));
    mnuKontAdrRechnung = eintrag(mnuKontRes, "mnuKontAdrRechnung", QStringLiteral("Übersicht für Rechnungs&adresse"));
    mnuKontRes->addSeparator();
    mnuKontStatus = eintrag(mnuKontRes, "mnuKontStatus", QStringLiteral("&Status anzeigen"));
    mnuAbbrechenKont = eintrag(mnuKontRes, "mnuAbbrechenKont", QStringLiteral("A&bbrechen"));
    // The lambda reads m_kontextIndex when the item is chosen, so it gets the cell for which the
    // menu was last opened and not the value at the time of connecting.
    connect(mnKontuRes_Oeffnen, &QAction::triggered, this, [this] { subZellenReservierungenOeffnen(m_kontextIndex); });
    connect(mnuKontCheckIn, &QAction::triggered, this, &frmMain::mnuKontCheckIn_Click);
    connect(mnuKontCheck_aus, &QAction::triggered, this, &frmMain::mnuKontCheck_aus_Click);
    connect(mnuKontRechnung, &QAction::triggered, this, &frmMain::mnuKontRechnung_Click);
    connect(mnuKontZahlungen, &QAction::triggered, this, &frmMain::mnuKontZahlungen_Click);
    connect(mnuKontResAdresse, &QAction::triggered, this, &frmMain::mnuKontResAdresse_Click);
    connect(mnuKontAdrRechnung, &QAction::triggered, this, &frmMain::mnuKontAdrRechnung_Click);
    connect(mnuKontStatus, &QAction::triggered, this, &frmMain::mnuKontStatus_Click);
    connect(mnuAbbrechenKont, &QAction::triggered, mnuKontRes, &QMenu::hide);
    connect(m_raster, &PlanRaster::lblKuerzel_MouseDown, this, &frmMain::lblKuerzel_MouseDown);
}

// Reacts to a right click on a cell: depending on the setting, it opens the reservation at once or
// shows the menu fitted to that cell. While a reservation is open it does nothing.
void frmMain::subZellenMenue(double, double, int Index)
{
    Programmzustand& P = Prog();
    if (P.ReservierungGeoeffnet)
        return;
    m_kontextIndex = Index;
    // The setting is stored as text. "true" and "wahr" in any spelling of upper and lower case
    // open the reservation directly; any other text, an empty one included, brings up the menu.
    const QString taste = P.Waesche.RechteMaustaste.toLower();
    if (taste == QLatin1String("true") || taste == QLatin1String("wahr")) {
        subZellenReservierungenOeffnen(Index);
    } else {
        // Without an invoice address there is no account overview to show for it, so the item is
        // greyed out.
        mnuKontAdrRechnung->setEnabled(Val(m_maus->txtIdAdrRechnung) != 0);
        // The item is offered only where the plan does not already show the payment status by
        // itself.
        mnuKontStatus->setVisible(!P.Waesche.ZahlstatusAnzeigen);
        // The index is checked against both ends before the list is read. The test for negative
        // values has to come first, as the cast would turn -1 into a huge number. An index outside
        // the list counts as no offer.
        const bool angebot = Index >= 0 && std::size_t(Index) < m_raster->ZellenListe.size()
                             && m_raster->ZellenListe[std::size_t(Index)].Angebot;
        // An offer can be neither paid nor checked in or out. CheckInOderAus tests this once more
        // itself, so the greyed items are not the only barrier.
        mnuKontZahlungen->setEnabled(!angebot);
        mnuKontCheck_aus->setEnabled(!angebot);
        mnuKontCheckIn->setEnabled(!angebot);
        mnuKontRechnung->setText(angebot ? QStringLiteral("A&ngebot") : QStringLiteral("R&echnungen"));
        // Beside the short-text label, 300 twips to its right.
        const plan::Beschriftung& k = m_raster->lblKuerzel;
        // Converts from the plan's units to pixels of the grid and then to the window; the next
        // line goes on to screen coordinates, which exec needs.
        KontextmenueOrt = m_raster->mapTo(this, m_raster->pixel(k.Left + 300, k.Top, 1, 1).topLeft());
        mnuKontRes->exec(mapToGlobal(KontextmenueOrt));
    }
    P.ReservierungGeoeffnet = false;
}

void frmMain::lblKuerzel_MouseDown(int Button, int, double X, double Y)
{
    if (Button != plan::TasteRechts)
        return;
    try {
        // The cell comes from the index m_maus keeps, not from the click's coordinates. Text that
        // is not a number gives 0.
        subZellenMenue(X, Y, m_maus->txtAktIndex.toInt());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Opens the editor for the reservation under the pointer and then adds the changes to the plan.
// Reached from the menu and, if the setting says so, directly from the right click.
void frmMain::subZellenReservierungenOeffnen(int Index)
{
    NachSchrittNeuZeichnen([&] {
        Programmzustand& P = Prog();
        bool zahl = false;
        // Read strictly, unlike the Val calls elsewhere: an empty field or other text throws, and
        // NachSchrittNeuZeichnen shows the message. The editor is thus not opened on an id of 0
        // that only came from unreadable text.
        const qint32 id = m_maus->txtIDBelegung.trimmed().toInt(&zahl);
        if (!zahl)
            throw std::invalid_argument("Typen unverträglich");
        P.NeueReservierung = false;
        ReservierungsAufruf a;
        // In the last row shown (the waiting position when every room fits
        // on the screen) several reservations may share the cell: all of
        // them are handed over to browse, from the cell's day.
        const bool zelle = Index >= 0 && std::size_t(Index) < m_raster->ZellenListe.size();
        if (zelle && m_maus->txtIDZimmer == txtLetztesZimmer) {
            const ZellenEintrag& z = m_raster->ZellenListe[std::size_t(Index)];
            a.sUeberhang = z.IDListe;
            // Both ends of the preset period get the same day, that of the cell.
            P.VorgabeVon = z.DatumWert;
            P.VorgabeBis = z.DatumWert;
        }
        a.IDAdresseVorgabe = 0;
        a.lnIdBelegung = id;
        rufe(PlanFenster().Reservierung, a);
        return true;
    }, true);
}

void frmMain::mnuKontCheckIn_Click()
{
    CheckInOderAus(true);
}

void frmMain::mnuKontCheck_aus_Click()
{
    CheckInOderAus(false);
}

// Common body of check-in and check-out. An offer is refused with a message and no redraw;
// otherwise the new state is written and the plan redrawn.
void frmMain::CheckInOderAus(bool einchecken)
{
    NachSchrittNeuZeichnen([&] {
        const Programmzustand& P = Prog();
        const qint32 id = m_maus->txtIDBelegung.toInt();
        if (fktIstAngebot(id)) {
            MsgBox(QStringLiteral("Die Reservierung ist als Angebot gekennzeichnet, deshalb ist ein '%1' nicht möglich.")
                       .arg(einchecken ? QStringLiteral("Check in") : QStringLiteral("Check out")),
                   MsgIcon::Information, P.Programmtitel);
            return false;
        }
        // Written before the invoice question, so declining the invoice does not undo the
        // check-out. The question follows a check-out only.
        subCheckedSetzen(einchecken, id);
        if (!einchecken
            && MsgBox(QStringLiteral("Rechnung schreiben?"), MsgButtons::YesNo, P.Programmtitel) == MsgResult::Yes)
            subRechnungOeffnen(qint32(Val(m_maus->txtIDBelegung)));
        return true;
    });
}

void frmMain::mnuKontRechnung_Click()
{
    try {
        subRechnungOeffnen(qint32(Val(m_maus->txtIDBelegung)));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::mnuKontZahlungen_Click()
{
    Programmzustand& P = Prog();
    setBusyPointer(true);
    try {
        const qint32 id = qint32(Val(m_maus->txtIDBelegung));
        // With no reservation under the pointer the handler does nothing but set the pointer back.
        if (id != 0) {
            // A block booking's reservations are paid for together.
            qint32 belegung = id;
            // belegung is a variable of its own, so id is still the clicked reservation when it
            // goes into ZahlungAufruf, whatever the call does with its argument.
            P.ZahlungBelegungsListe = RechnungGlobal().AlleBelegungenAufListen(belegung, 0);
            // The payment window gets part of its input through these program-wide values, so they
            // must all be set before the hook is called.
            P.ZahlungNeuAnlegen = true;
            P.ZahlungBezugsfeld = QStringLiteral("IDBelegung");
            setBusyPointer(false);
            P.ZahlungVorgabeID = 0;
            rufe(PlanFenster().Zahlung, ZahlungAufruf{id, std::nullopt});
        }
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
    setBusyPointer(false);
}

// Common body of the two account overviews, which differ in the address handed in. Without a
// reservation nothing opens. An address that yields no number is passed on as 0.
void frmMain::Kontouebersicht(const QString& adresse, bool ereignisse)
{
    try {
        const qint32 id = qint32(Val(m_maus->txtIDBelegung));
        if (id == 0)
            return;
        ZahlungAdrAufruf a;
        a.IDBelegung = id;
        a.IDAdresse = qint32(Val(adresse));
        // Only the overview for the reservation address lets waiting events run before its window
        // opens.
        if (ereignisse)
            DoEvents();
        rufe(PlanFenster().ZahlungAdr, a);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::mnuKontResAdresse_Click()
{
    Kontouebersicht(m_maus->txtIDAdrReservierung, true);
}

void frmMain::mnuKontAdrRechnung_Click()
{
    Kontouebersicht(m_maus->txtIdAdrRechnung, false);
}

void frmMain::mnuKontStatus_Click()
{
    setBusyPointer(true);
    try {
        // Asks the invoice object for the status on each click instead of using the one m_maus
        // remembers.
        const bool offen = RechnungGlobal().NochNichtBezahlt(qint32(Val(m_maus->txtIDBelegung)));
        setBusyPointer(false);
        MsgBox(offen ? QStringLiteral("Status: Offen") : QStringLiteral("Status: Bezahlt"), MsgButtons::OK);
    } catch (const std::exception& e) {
        setBusyPointer(false);
        MsgBox(QString::fromUtf8(e.what()), MsgButtons::OK, Prog().Programmtitel);
    }
}

void frmMain::subRechnungOeffnen(qint32 IDBelegung)
{
    // Callers read the id with Val, which gives 0 for an empty field, so a click without a
    // reservation ends here quietly.
    if (IDBelegung == 0)
        return;
    // Whether it is an offer is looked up for each call and handed to the editor along with the
    // id, so callers need not know it.
    const bool angebot = fktIstAngebot(IDBelegung);
    rufe(PlanFenster().Rechnung, IDBelegung, angebot);
}

} // namespace kv
