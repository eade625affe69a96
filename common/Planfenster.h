#pragma once
// Windows and menus the main window and the address windows open but that
// live in other subsystems (the reservation editor, the quick address search,
// the account overview, the season editor ...), and the test whether a
// companion program lies beside the program. Each is one replaceable
// function: until the window exists a small stand-in shows what would open;
// the program puts in the real windows at start (frmMain::StartdiensteAnmelden
// and app/Kalvora.cpp), tests put in recorders. Kept here, below every
// subsystem, so that any subsystem can open another's window without linking it.
#include "common/ReservierungsAufruf.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QPrinter;

namespace kv {

// The public variables of the account overview frmZahlungAdr of one address.
struct ZahlungAdrAufruf {
    qint32 IDAdresse = 0;   // the address whose account is shown
    qint32 IDBelegung = 0;  // a reservation of it to start from, 0 none
};

// The public variables of the settle dialog frmAbrechnen.
struct AbrechnenAufruf {
    qint32 idRechnung = 0;     // the document to settle
    qint32 IDBelegung = 0;     // its reservation
    double dblSummeVergl = 0;  // the total to compare the payments with; 0: the stored one
};

// What the extra-charges dialog Rechnungsposten is given by the reservation
// editor's document run.
struct RechnungspostenAufruf {
    QString Titel;          // "Weitere Posten für das Angebot" / "... für die Reservierung"
    QString Vorname;        // the editor's first-name box
    QString Gastname;       // the text of its guest combo box
    QString Preis;          // the text of its price box (German number)
    double MwStSatz = 0;    // the standard VAT rate in percent (the stay's)
    double MwStSatzZusatz = 0;  // the rate of the extra charges: the highest rate valid today
    int Druckanzahl = 1;    // the sender data's number of copies
};

// The public fields of the payment dialog frmZahlung a caller may set. The
// dialog is one instance for the whole run: a field left unset keeps the
// value of an earlier opening. The rest of the hand-over lives in Prog()
// (ZahlungBelegungsListe, ZahlungBezugsfeld, ZahlungNeuAnlegen,
// ZahlungVorgabeID).
struct ZahlungAufruf {
    // The reservation whose room is preselected for a new payment (0: none).
    std::optional<qint32> IDBelegungbeiTeilzahlung;
    // The payment kind preset for a new payment (empty: none).
    std::optional<QString> Zahlart;
    // The amount preset for a new payment (the part payment typed in the
    // settle dialog); unlike the two above, it holds for this opening only.
    std::optional<double> Betrag = std::nullopt;
};

// Thrown by a window of the registry that is asked to show itself while it
// is already shown (the account overview opened from a window it opened
// itself). Callers that can be reached that way answer it with their own
// message, e.g. "Das Adressübersichtsformular ist bereits geöffnet.".
class FensterBereitsGeoeffnet : public std::runtime_error {
public:
    explicit FensterBereitsGeoeffnet(const QString& Fenster)
        : std::runtime_error((Fenster + QStringLiteral(" ist bereits geöffnet.")).toStdString())
    {
    }
};

// How a program start went.
enum class Programmstart { Gestartet, Fehlt, Fehler };

struct Planfenster {
    // The quick address search frmAdrSuchen, modal, starting with the search
    // word (its strSuchwort).
    std::function<void(const QString& strSuchwort)> AdressSuche;
    // The reservation editor frmReservierung (reservation/), modal, with its
    // public variables; the presets VorgabeVon, VorgabeBis, NeueReservierung
    // of Prog() are set by the caller. Returns when the editor has closed.
    std::function<void(const ReservierungsAufruf&)> Reservierung;
    // The season editor frmSaison, modal (the menu item "Saison&zeiten
    // festlegen"); hands nothing over, reloads nothing.
    std::function<void()> Saisonzeiten;
    // The account overview frmZahlungAdr, modal. Throws
    // FensterBereitsGeoeffnet while it is already shown.
    std::function<void(const ZahlungAdrAufruf&)> ZahlungAdr;
    // The payment dialog frmZahlung, modal, after the caller filled the
    // hand-over values of Prog().
    std::function<void(const ZahlungAufruf&)> Zahlung;
    // True when the companion program (a name of kv::programs) is present.
    std::function<bool(const QString& Programm)> ProgrammVorhanden;
    // The printer the plan print goes to; empty (or a null result): the
    // system's default printer, chosen in the printer dialog. Tests print
    // into a PDF file.
    std::function<QPrinter*()> Drucker;
    // "Daten aufbereiten": the text clean-up of the working database with
    // its hourglass and closing message.
    std::function<void()> DatenAufbereiten;
    // The address clean-up of every exit of the program (category links from
    // the usage marks, orphaned side-table rows deleted); it ignores its own
    // failures. Unset: nothing to clean up.
    std::function<void()> AdressdatenPflegen;
    // The holiday editor frmFeiertag, modal (menu "&Feiertage"); it redraws
    // the plan itself whenever it is asked to close.
    std::function<void()> Feiertage;
    // The reservation list window frmSuchen, modal, opened from the menu with
    // nothing handed over.
    std::function<void()> Suchen;
    // The backup and restore dialog frmDatensicherung, modal; it sets
    // Prog().ProgNeuStarten when the main window must be rebuilt.
    std::function<void()> Datensicherung;
    // The invoice editor frmRechnungPo, modal, for a reservation (its public
    // IDBelegung and Ist_Angebot). Its Ist_Angebot and its header,
    // txtIDBelegung among it, are the one program-wide record Rechnungskopf()
    // (common/RechnungsKopf.h) that the invoice store reads and writes.
    std::function<void(qint32 IDBelegung, bool Ist_Angebot)> Rechnung;
    // The settle dialog frmAbrechnen "Abrechnen", modal; a payment booked in
    // it is in tbZahlung when it returns. The stand-in adds each hand-over
    // to AbrechnenAufrufe() and shows what would open.
    std::function<void(const AbrechnenAufruf&)> Abrechnen;
    // The reservation numbering dialog frmBeNummer, modal; hands nothing
    // over, reads nothing back.
    std::function<void()> BeNummer;
    // The document settings dialog frmRenummer (numbering, payment terms,
    // night words, print options), modal, from the invoice editor; what it
    // saves is in Prog() when it returns.
    std::function<void()> Renummer;
    // Starts a program on its own with an argument list: a bare name beside
    // the executable, or a path as it is. With a window title the process is
    // registered as a companion under it (platform Companions).
    std::function<Programmstart(const QString& Programm, const QStringList& Argumente,
                                const QString& Fenstertitel)>
        ProgrammStarten;
    // The extra-charges dialog Rechnungsposten, modal, before an offer or a
    // confirmation is made. OK fills DokumentGlobal().Posten (charges, copies,
    // totals; common/Zusatzposten.h); Cancel sets
    // DokumentGlobal().ZusatzpostenAbbruch and leaves the charges as they were.
    // Until the dialog exists: OK without extra charges, the sender's copies.
    std::function<void(const RechnungspostenAufruf&)> Rechnungsposten;
    // Opens a document (the manual, the internet help page) with the
    // desktop's program; false when none took it.
    std::function<bool(const QString& Pfad)> DokumentOeffnen;
};

// The hand-overs the settle dialog's stand-in received, oldest first.
std::vector<AbrechnenAufruf>& AbrechnenAufrufe();

// The one set of the running program; its members start with the stand-ins.
Planfenster& PlanFenster();

// A small modal stand-in dialog (objectName `Name`, caption, one line of
// text, OK), shown through the platform layer.
void Platzhalterfenster(const QString& Name, const QString& Titel, const QString& Text);

} // namespace kv
