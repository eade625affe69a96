#pragma once
// Program-wide state of the main program: the one place that holds what the
// start road, the settings loader and the shared helpers set and what every
// window reads (instance names, database connections, loaded settings, the
// room list, the plan's window values). Reach it through Prog().
//
// Names are the names the rest of the program uses for these values; groups
// that belong together are small structs.
#include "common/clsArtikel.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace kv {

class clsMWST;
class clsPfade;
class clsSpalten;
class clsDateien;

// The invoice settings (one program-wide record, Prog().RechnungGlobal): the
// numbering and payment-term values the settings loader fills and the
// numbering dialog writes. Plain public fields: setting one has no side
// effect. The invoice object clsRechnung (invoices/) builds on it: the
// program-wide record is a clsRechnung once invoices/RechnungGlobal() was
// asked for it, hence the virtual destructor.
struct RechnungsEinstellungen {
    RechnungsEinstellungen() = default;
    RechnungsEinstellungen(const RechnungsEinstellungen&) = default;
    RechnungsEinstellungen& operator=(const RechnungsEinstellungen&) = default;
    virtual ~RechnungsEinstellungen() = default;

    QString VorNummer;                 // prefix of invoice numbers
    QString NachNummer;                // format of the date part
    QString FreieFuellen;              // gap policy of invoice numbers: "Alle" / "Freilassen"
    QString FreieFuellenAngebot;       // gap policy of offer and confirmation numbers
    qint32 AngebotsID = 100;           // booking kind that marks offers; 100: none does
    QString BezugZahlungsziel = QStringLiteral("Reiseantritt");
    int ZahlungszielvR = 0;            // payment days before arrival
    int ZahlungsZielnR = 0;            // payment days after the invoice date
    int ZahlungszielSkonto = 0;        // discount days
    int AnzahlungvR = 0;               // deposit days before arrival
    int AnzahlungnR = 0;               // deposit days after the invoice date
    double AnzProzentvR = 0;           // deposit percent before arrival
    double AnzProzentnR = 0;           // deposit percent after the invoice date
};

// One room of the plan (room list entry).
struct ZimmerEintrag {
    qint32 Zimmernummer = 0;
    QString NeueNummer;
    QString Bemerkungen;
    qint32 Zusatz1Farbe = 0;
    qint32 Zusatz2Farbe = 0;
    QString Zusatz1Beschriftung;
    QString Zusatz2Beschriftung;
    QString Zusatz1Bedeutung;
    QString Zusatz2Bedeutung;
    int AnzahlGaesteDefault = 0;
    bool IstLetzter = false;
    QString Raucher;
};

struct ZimmerVorgabe {
    double PreisDefault = 0;
    int AnzahlGaesteDefault = 0;
};

struct BelegArtEintrag {
    qint32 BelegungsID = 0;
    QString Belegungsart;
};

struct Waescheeinstellungen {
    QString Waesche1Name;
    int Waesche1Intervall = 0;
    QString Waesche2Name;
    int Waesche2Intervall = 0;
    int FruehstueckVorgabe = 0;
    int MittagVorgabe = 0;
    int AbendessenVorgabe = 0;
    QString RechteMaustaste;
    bool ZahlstatusAnzeigen = true;
};

// Address-search options: 1 compares the field, 0 does not.
struct Suchoptionen {
    int Nachname = 0;
    int Vorname = 0;
    int Strasse = 0;
    int Ort = 0;
};

struct Bildlaufwerte {
    int Schrittweite = 0;
    int Maximalwert = 0;
    int GrosseAenderung = 0;
    int KleineAenderung = 0;
    int PlanRechterRand = 0;
};

// One reservation that collides with the stay being saved, as the overlap
// correction dialog shows and changes it.
struct Ueberschneidung {
    qint32 ID = 0;
    QString Kuerzel;
    qint32 Zimmernummer = 0;   // the dialog's target room; 0 none
    QDate Von;
    QDate Bis;
    bool Warteposition = false;
};

struct Programmzustand {
    // --- instance (set once at start) ---
    int Instanz = 0;
    QString DBNameZentral = QStringLiteral("Zentral.mdb");
    QString DBNameBelegung = QStringLiteral("Kalvora.mdb");
    QString DBNameBeispiel = QStringLiteral("Beispiel.mdb");
    QString DBNameLokal = QStringLiteral("Lokal.mdb");
    QString SchluesselZentral = QStringLiteral("Zentral");
    QString SchluesselPfad = QStringLiteral("Pfad");
    QString SchluesselBeispielPfad = QStringLiteral("BeispielPfad");
    QString SchluesselLokalDB = QStringLiteral("LokalDB");
    QString SchluesselSicherung = QStringLiteral("Excel");
    QString BlockProgramm = QStringLiteral("Gruppler");
    bool AdressenAusHaupt = false;

    // --- windows and reload flags ---
    bool MaskeImAufbau = false;
    bool DatenbankMaskeGeladen = false;
    bool HauptfensterGeladen = false;
    bool HauptfensterNeuLaden = false;
    // Set when the program has been told to end (the event loop, when it
    // runs, is left; code that resumes after a modal dialog tests it).
    bool Programmende = false;
    bool RasterAufgebaut = false;
    // Sample mode of the running process (not stored). Closing the data
    // paths dialog turns it off.
    bool Beispielmodus = false;
    bool BeispieldatenAnbieten = false;
    int ParameterRegister = 0;
    // How the settings dialog was left (1 = cancelled); the main menu reads
    // it after the dialog and sets it back to 0.
    int ParameterErgebnis = 0;
    // Settings were saved while the settings dialog was open (its Cancel
    // then still has the main window rebuilt).
    bool EinstellungenGespeichert = false;
    // Set by the backup and restore dialog when the main window must be
    // rebuilt (after a restore); the main menu reads it and clears it.
    bool ProgNeuStarten = false;

    // --- databases ---
    QString PfadLokalDB;      // the working database
    QString PfadBeispielDB;   // the sample database / workstation store
    db::DatabasePtr DBBelegung;
    db::DatabasePtr DBBeispiel;

    // --- settings rows ---
    QString Programmtitel;
    bool HardcopyDrucken = true;
    int AnzahlAusdrucke = 2;
    int EssenVorgabeDatum = 0;
    int SuchenAnsicht = 0;
    int FarbabstandErsterTag = 60;
    bool StammkundenAktiv = true;
    bool ZimmerAusAllen = false;
    int AnzahlZimmer = 0;
    int PlanTage = 0;
    int MarkierterWochentag = 0;
    int ZimmerSichtbar = 10;
    int Kastenhoehe = 320;
    QString Waehrungstext = QStringLiteral("€");
    std::array<qint32, 9> Belegungsfarben{};
    std::array<QString, 9> Belegungsarten{};
    qint32 Wochenendfarbe1 = 0;
    qint32 Wochenendfarbe2 = 0;
    bool TeilbelegtVorhanden = false;
    qint32 TeilbelegtFarbe = 0;
    std::array<BelegArtEintrag, 9> BelegArtenListe{};
    QString BeNummerVorsatz;
    QString BeNummerDatumsformat;
    QString BeNummerLuecken;
    bool BlockProgrammVorhanden = false;
    qint32 AktuelleBelegungsfarbe = 0;
    int AktuelleBelegungsart = 1;

    QStringList TarifListe;
    QString ResGroesse = QStringLiteral("gross");
    Waescheeinstellungen Waesche;
    Suchoptionen Suche;
    // Print options per document kind letter ("A", "B", "R"): option -> "Ja"/"Nein".
    QMap<QString, QMap<QString, QString>> Druckoptionen;
    QString WortUebernachtung;
    QString WortUebernachtungen;
    QString RechnungAnzahlungVorgabe;
    // Article templates in name order (index 0 up); one empty entry when
    // there are none.
    std::vector<clsArtikel> ArtKategorien = std::vector<clsArtikel>(1);

    // --- room list and plan ---
    std::array<ZimmerEintrag, 200> ZimmerListe{};
    std::vector<ZimmerVorgabe> ZimmerVorgaben;  // from index 1
    // Display numbers of the free rooms of the last search, from index 1 on
    // without gaps; the first empty text ends the list.
    std::array<QString, 101> FreieZimmer{};
    QDateTime PlanAnfang;
    Bildlaufwerte Bildlauf;
    int AktualisierenZaehler = 0;
    QDate VorgabeVon;
    QDate VorgabeBis;
    bool NeueReservierung = false;
    // --- the save of a reservation and the overlap correction dialog ---
    // The next save writes into the waiting position (every command that
    // saves sets it first).
    bool InWarteposition = false;
    // The overlap correction dialog discarded the new reservation.
    bool KollisionAbbruch = false;
    // The next new-row save does not show its duplicate-Kürzel message (once).
    bool KuerzelPruefungAus = false;
    // The dialog's answer: True = the save may go on.
    bool UeberschneidungBleibt = false;
    // The dialog's choice to change the new reservation.
    bool AendernGewaehlt = false;
    // The colliding reservations of the last test that found some, in the
    // order the database returned them (index 0 is the first).
    std::vector<Ueberschneidung> Ueberschneidungen;
    // "1" while the modal reservation list is open (the plan window's hidden
    // box); "0" until that list exists.
    QString txtSuchenIstOffen = QStringLiteral("0");
    // True while the reservation editor is loaded (other windows read it).
    bool ReservierungGeoeffnet = false;
    // True from the moment the invoice editor is loaded until it is unloaded;
    // a second load while it is set does nothing.
    bool RechnungGeoeffnet = false;
    // The reservation the editor showed last (written when it closes).
    qint32 LetzteBelegungID = 0;
    int VorgabeZimmerZeile = 0;
    // A press on the plan's surface marked a free cell as the start of a new
    // stay (set once, never reset during the run).
    bool StartzelleMarkiert = false;
    int AnzahlKopien = 0;

    // --- master data ---
    // The key of the season period the season editor showed last (0: none),
    // so that the editor opens on it again.
    qint32 SaisonVorgabeID = 0;
    // The room (tbZimmernummern.Zimmernummer) whose season prices the
    // season prices dialog shows; set by its opener before loading it.
    qint32 PreisZimmerNummer = 0;
    // The VAT rate and the article the VAT rate and article editors showed
    // last (0: none); the invoice editor sets ArtikelVorgabeID to 0 before it
    // opens the article editor.
    qint32 MwStVorgabeID = 0;
    qint32 ArtikelVorgabeID = 0;
    // The key of the holiday last selected in the holiday editor (0: none).
    qint32 FeiertagVorgabeID = 0;

    // --- hand-over to the payment dialog frmZahlung (set by every caller
    // before it opens the dialog; they outlive the dialog) ---
    // The reservations whose payments the dialog handles, "a,b,c" for a
    // block booking.
    QString ZahlungBelegungsListe;
    // The column of tbZahlung through which that list refers to payments.
    QString ZahlungBezugsfeld = QStringLiteral("IDBelegung");
    // Begin a new payment when the dialog opens.
    bool ZahlungNeuAnlegen = false;
    // The payment to select at opening (0: none); while the dialog is open,
    // the payment selected in its list.
    qint32 ZahlungVorgabeID = 0;

    // --- shared objects (created by the settings loader on first use) ---
    std::shared_ptr<RechnungsEinstellungen> RechnungGlobal;
    // Reached through MWSTGlobal() (common/clsMWST.h), which creates it on
    // first use; MWSTGlobalFreigeben() releases it.
    std::shared_ptr<clsMWST> MWSTGlobal;
    // The standard VAT rate (percent) valid today, set by the start-up's
    // lookup of today's rates (clsMWST::AktuelleMwStErmitteln); of several
    // valid standard rates the lowest.
    double MwStSatz = 0;
};

// The one instance of the running program.
Programmzustand& Prog();

// The working database DBBelegung; DbError (3420, "object no longer set")
// when the settings loader has not opened it.
db::Database& Arbeitsdatenbank();

} // namespace kv
