#pragma once
// The reservation editor: one modal window for one reservation, a new one
// with the caller's presets, a stored one, or the reservations of one day of
// the waiting position to browse. Callers use Zeigen():
//
//   Prog().NeueReservierung = true;  Prog().VorgabeVon = von;  Prog().VorgabeBis = bis;
//   ReservierungsAufruf a;  a.lnIDzimmer = zimmer;
//   frmReservierung::Zeigen(a);      // returns when the editor has closed
//
// Widgets and handlers only: every read lives in reservation/Reservierung.h,
// the size rule in reservation/Formgroesse.h.
#include "addresses/Adressblock.h"
#include "masterdata/Zahleingabe.h"
#include "reservation/Formgroesse.h"
#include "reservation/Reservierung.h"
#include "reservation/Speichern.h"
#include "common/ReservierungsAufruf.h"

#include <QDialog>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QMouseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QAction;
class QTimer;

namespace kv {

class Adressuebergabe;

class Feldereignisse;
class Schluesselmodell;
class Adressauswahl;

class frmReservierung : public QDialog {
    Q_OBJECT
public:
    // --- public variables; they keep their values from one opening to the
    // next, the unload resets them ---
    static ReservierungsAufruf Aufruf;   // IDAdresseVorgabe, lnIdBelegung, lnIDzimmer, sUeberhang
    static bool ResVerwerfen;            // close without the save questions

    // Sets the public variables from the caller, loads the editor and shows
    // it modally. A reservation deleted meanwhile returns at once.
    static void Zeigen(const ReservierungsAufruf& aufruf);

    // Loads the editor (Form_Load); nullptr when it closed while loading
    // (the reservation no longer exists). For tests and the benchmark.
    static frmReservierung* Laden();

    explicit frmReservierung(QWidget* parent = nullptr);
    ~frmReservierung() override;

    // Public methods of the form.
    bool fktTesteUeberschneidungen();
    void subSetPreis();
    bool AdressSpeichern();
    // The address block's save in its steps: the checks and questions before
    // anything is written (nullopt: refused, nothing to write); the write
    // itself (AdresseSchreiben, on its own or inside the reservation's write
    // transaction); then the block, the lists and the letter file after it.
    struct Adressauftrag {
        qint32 Ziel = 0;   // the row to write; 0 a new one
        Adressfelder Felder;
        QString Wer;
    };
    std::optional<Adressauftrag> AdressePruefen();
    // The block as a save would write it (no check, no question).
    Adressfelder AdressfelderAusFenster() const;
    // The address as loaded, when `ziel` is the address loaded.
    const Adressstand* Adressvorlage(qint32 ziel) const;
    void AdresseGespeichert(const Adressauftrag& a, qint32 gespeichert);
    // The letter data file (adresse.doc in the program folder) of the last
    // saved address; with m_DateiNachDemZeichnen it is written right after
    // the window has painted the saved state, else at once. A write asked
    // for later replaces one that is still waiting.
    static void Adressdatei(const QString& zeile, bool nachDemZeichnen);
    bool Reserv();
    void Speicheraktiv(bool JaOderNein);
    // What a save would write for the fields as they stand (no question, no
    // write); nullopt when an amount cannot be read.
    std::optional<Belegungswerte> FensterWerte(bool neu, bool warteposition);
    // The message of a save refused because another workstation changed,
    // settled or invoiced the stay since it was loaded.
    QString AbweisungsText(Schreibergebnis e, const QStringList& spalten) const;
    // The stored state of the reservation to be shown, read before the row
    // itself (StandLesen), and the fields as shown then (StandMerken): the
    // next save writes only what the user changed against them.
    void StandLesen(std::size_t zeile);
    void StandMerken(bool warteposition);

    // Closes the window the way every close does (the questions first);
    // false when the window stays open.
    bool Entladen();
    bool IstEntladen() const { return m_entladen; }

    // Back colour (red in the low byte) of a control, as the handlers read it.
    static qint32 Farbe(const QWidget* w);
    // Sets that back colour (Schaltflaechenfarbe: the system button face).
    static void Faerben(QWidget* w, qint32 bgr);
    // True in the large form (both enlarge buttons disabled).
    bool IstGross() const;

    // --- controls (object names as the handlers name them) ---
    QMenuBar* menue = nullptr;
    QWidget* flaeche = nullptr;   // the form's surface
    // guest address
    QComboBox* cboGastNeu = nullptr;
    QComboBox* cboAdrRechnung = nullptr;
    QComboBox* txtAnrede = nullptr;
    QLineEdit* txtVorname = nullptr;
    QLineEdit* fldFirma = nullptr;
    QLineEdit* fldStrasse = nullptr;   // fldStraße
    QLineEdit* fldPLZ = nullptr;
    QComboBox* fldStadt = nullptr;
    QComboBox* cboLand = nullptr;
    QLineEdit* fldTelefon = nullptr;
    QLineEdit* fldFax = nullptr;
    QLineEdit* fldEmail = nullptr;
    QLineEdit* txtBemerkAdr = nullptr;
    QCheckBox* chStammkunde = nullptr;
    QPushButton* cmdAuswahl = nullptr;
    QPushButton* cmdNeuAdress = nullptr;
    QPushButton* cmdEditAdress = nullptr;
    QPushButton* cmdAdresseSpeichern = nullptr;
    // stay
    QLabel* Label4 = nullptr;
    QComboBox* fldZimmer = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> OptZiAuswahl1{};
    QLineEdit* fldVon = nullptr;
    QLineEdit* fldBis = nullptr;
    QLabel* lbArt = nullptr;
    QComboBox* cboArt = nullptr;
    // guests, meals, linen
    QLineEdit* fldAnzahlGaeste = nullptr;   // fldAnzahlGäste
    QLineEdit* txtAnz_Kinder = nullptr;
    QLineEdit* txtAlter = nullptr;
    QCheckBox* chFruehstueck = nullptr;     // chFrühstück
    QCheckBox* chMittag = nullptr;
    QCheckBox* chAbend = nullptr;
    QLabel* lbWaesche1 = nullptr;           // lbWäsche1
    QLabel* lbWaesche2 = nullptr;
    QLineEdit* fldWaesche1 = nullptr;       // fldWäsche1
    QLineEdit* fldWaesche2 = nullptr;
    // prices
    QGroupBox* frPreise = nullptr;
    QLineEdit* fldResTage = nullptr;
    QComboBox* cboTarif = nullptr;
    QLineEdit* fldPreis = nullptr;
    QCheckBox* chFix = nullptr;
    QPushButton* cmdSaisonpreis = nullptr;
    // numbers, remarks, audit
    QLineEdit* txtBeNummer_eigen = nullptr;
    QLineEdit* fldKuerzel = nullptr;        // fldKürzel
    QPlainTextEdit* fldInfo = nullptr;
    QLineEdit* txtResDatum = nullptr;
    QLineEdit* txtWE = nullptr;
    QLineEdit* txtWG = nullptr;
    // states and commands
    QPushButton* lbChecked = nullptr;
    QPushButton* cmdHeute = nullptr;
    QPushButton* cmdAbgerechnet = nullptr;
    QPushButton* cmdBezahlt = nullptr;
    QPushButton* cmdBlockbuchung = nullptr;
    QPushButton* cmdWarten = nullptr;
    QPushButton* cmdLoeschen = nullptr;     // cmdLöschen
    QPushButton* cmdReservieren = nullptr;
    QPushButton* cmdZu = nullptr;
    std::array<QPushButton*, 2> cmdAbbrechen{};
    std::array<QPushButton*, 2> cmdGroesser{};
    std::array<QPushButton*, 2> cmdKleiner{};
    QPushButton* cmdBestVorschau = nullptr;
    QPushButton* cmdRechnung = nullptr;
    QPushButton* cmdAnmeldung = nullptr;
    QPushButton* cmdZahlDetails = nullptr;
    QPushButton* cmdErster = nullptr;
    QPushButton* cmdVoriger = nullptr;
    QPushButton* cmdNaechster = nullptr;    // cmdNächster
    QPushButton* cmdLetzter = nullptr;
    // frames
    QGroupBox* frZusatz = nullptr;
    QFrame* lbWarnung = nullptr;
    QLabel* lbWarnungSchrift = nullptr;
    QLabel* sspHilfe = nullptr;
    // timers of the block booking hand-over (300 ms watching, 1000 ms last reload)
    QTimer* timeBlock = nullptr;
    QTimer* timerKontrolle = nullptr;
    // hidden state boxes
    QLineEdit* fldID = nullptr;
    QLineEdit* Aenderung = nullptr;         // Änderung
    QLineEdit* AdressAenderung = nullptr;   // AdressÄnderung
    QLineEdit* fldCheckDatum = nullptr;
    QLineEdit* txtBeNummer = nullptr;
    QLineEdit* txtIDadresse = nullptr;
    // menus
    QMenu* mnuDatei = nullptr;
    QMenu* mnuDrucken = nullptr;
    QMenu* mnuRechnung = nullptr;
    QMenu* mnuWeitere = nullptr;
    QMenu* mnuVorhDatei = nullptr;
    QMenu* mnuAdressenUeberschrift = nullptr;
    QAction* mnuEinstellungenZimmer = nullptr;
    QAction* mnuNummerEinstellen = nullptr;
    QAction* mnuGroesse = nullptr;
    QAction* mnuEnde = nullptr;
    QAction* mnuResDrucken = nullptr;
    QAction* mnuPosten = nullptr;
    std::array<QAction*, 5> mnuDok{};       // indexes 6 to 10
    QAction* mnuPfade = nullptr;
    QAction* mnuVorhRechnung = nullptr;
    QAction* mnuVorhBest = nullptr;
    QAction* mnuvorhAngebot = nullptr;
    QAction* mnuAdressen = nullptr;
    QAction* mnuWeiterePersonen = nullptr;
    QAction* mnuRechnungAdr = nullptr;
    QAction* mnuRechnungsadresse = nullptr;
    QAction* mnuAehnlich = nullptr;
    QAction* mnuStatus = nullptr;

    // Where the browse stands in the reservations of the query: a row
    // index, -1 before the first row, their count past the last.
    int Position() const { return m_position; }

    // --- address block ---
    // The address modes: a new address is being entered, the shown one edited.
    bool NeueAdresse() const { return m_NeueAdresse; }
    bool AdresseAendern() const { return m_AdresseAendern; }
    // The wait for the address-management program started from the
    // address block (menu "&Adressverwaltung", a double click in either
    // address combo); its timer is timeAdresse.
    Adressuebergabe& AdressUebergabe() { return *m_uebergabe; }
    bool AdressprogrammGestartet() const { return m_AdressprogrammGestartet; }

public slots:
    void cmdErster_Click();
    void cmdVoriger_Click();
    void cmdNaechster_Click();
    void cmdLetzter_Click();
    void cmdGroesser_Click(int Index);
    void cmdKleiner_Click(int Index);
    void cmdAbbrechen_Click(int Index);
    void cmdReservieren_Click();
    void cmdZu_Click();
    void mnuEnde_Click();
    void mnuWeiterePersonen_Click();
    void mnuAehnlich_Click();   // mnuÄhnlich
    void mnuAdressen_Click();
    // Waiting position and deletion.
    void cmdWarten_Click();
    void cmdLoeschen_Click();
    // Block booking hand-over: the block-booking program gets the
    // reservation, the editor reloads it while and after the program runs.
    void cmdBlockbuchung_Click();
    void BlockParameterSetzen();
    void BelegungNeuLaden(bool Abschluss);
    void timeBlock_Timer();
    void timerKontrolle_Timer();
    // address block (the handlers keep the names of their events)
    void cboGastNeu_Change();
    void cboGastNeu_Click();
    void cboGastNeu_GotFocus();
    void cboGastNeu_LostFocus();
    void cboGastNeu_Validate(bool& Cancel);
    void cboGastNeu_KeyPress(int& KeyAscii);
    void cboGastNeu_KeyUp(int KeyCode);
    // The question "Neue Adresse anlegen?" for a typed name no address
    // starts with: asked on Enter or on leaving the combo, never while the
    // name is being typed, so that no typed key goes to the question.
    void NeueAdresseFragen(bool verlassen);
    void cboGastNeu_DblClick();
    void cboAdrRechnung_Validate(bool& Cancel);
    void cboAdrRechnung_DblClick();
    // The address-management program has ended and left the address N (0
    // none): the combo with the focus takes it.
    void AdresseUebernehmen(qint32 N);
    void cmdNeuAdress_Click();
    // The block in new mode with the guest combo showing `name`.
    void NeueAdresseBeginnen(const QString& name);
    void cmdEditAdress_Click();
    void cmdAuswahl_Click();
    void cmdAdresseSpeichern_Click();
    void fldPLZ_Change();
    void fldPLZ_Validate();
    void fldStadt_Click(int Index);
    void cboLand_KeyDown(int KeyCode);
    void cboLand_Validate(bool& Cancel);
    void chStammkunde_KeyDown(int KeyCode);
    // Fields of the reference numbers and the short key.
    void fldKuerzel_Change();
    void txtBeNummer_eigen_Change();
    void txtBeNummer_eigen_DblClick();

    // --- stay block: dates, room choice, prices, booking kind, guests ---
    // The handlers as the fields' events run them; tests call them directly.
    void fldVon_Change();
    void fldBis_Change();
    bool fldDatum_Validate(QLineEdit* feld);
    void fldDatum_LostFocus(QLineEdit* feld);
    void fldZimmer_Click();
    bool fldZimmer_Validate();
    void OptZiAuswahl1_Click(int Index);
    void OptZiAuswahl1_Vorgabe();            // F2 or a right click on an option
    void cboTarif_Click();
    void cboTarif_KeyDown(int taste);        // Enter adds, F2 deletes a rate
    bool cboTarif_Validate();
    // The typed count and price fields with their limits, checked before a
    // save writes anything.
    std::vector<std::pair<QWidget*, Zahlfeld>> Zahlfelder() const;
    void cboTarif_LostFocus();
    bool fldPreis_Validate();
    void fldPreis_LostFocus();
    void cmdSaisonpreis_Click();
    void cboArt_Click();
    void cboArt_LostFocus();
    void NaechteBerechnen();
    bool SaisonpreisRechnen();
    void FreieZimmerLaden();
    void AlleZimmerLaden();
    void mnuEinstellungenZimmer_Click();

    // --- state row, invoice and payment links, menu bar
    // (frmReservierungStatus.cpp) ---
    void lbChecked_Click();
    void cmdHeute_Click();
    void cmdAbgerechnet_Click();
    void cmdBezahlt_Click();
    void mnuStatus_Click();
    void cmdRechnung_Click();
    void cmdZahlDetails_Click();
    void mnuNummerEinstellen_Click();
    void mnuGroesse_Click();
    void mnuResDrucken_Click();
    void mnuRechnungAdr_Click();
    void mnuRechnungsadresse_Click();
    // Leaving a field for another control (check, then lost focus); false
    // when the check kept the focus in the field.
    bool FeldVerlassen(QWidget* feld);

    // --- documents: offer, confirmation, registration form, saved copies,
    // further documents ---
    void cmdAnmeldung_Click();
    void cmdBestVorschau_Click();
    void mnuvorhAngebot_Click();
    void mnuVorhBest_Click();
    void mnuVorhRechnung_Click();
    void mnuDok_Click(int Index);   // 6 to 10
    void mnuPfade_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    void reject() override;

private:
    // Building the window (frmReservierungAufbau.cpp), group by group.
    struct Bau;
    void Aufbauen();
    void AdressblockAufbauen(Bau& b);
    void AufenthaltAufbauen(Bau& b);
    void NummernUndZustaendeAufbauen(Bau& b);
    void ZusatzAufbauen(Bau& b);
    void HinweiseAufbauen(Bau& b);
    void AnfangszustandSetzen();
    void FensterhandlerVerbinden();
    void HilfetexteSetzen();
    void MenuesAufbauen();
    void Form_Load();
    void FormularLaden();
    void AuswahllistenFuellen();
    bool BestehendeLaden();
    void NeueVorbelegen();
    void FensterVervollstaendigen();
    bool Form_QueryUnload();
    void Form_Unload();
    void FormGroesseSetzen(bool gross);
    void AbgerechnetAnzeigen();
    void BezahltAnzeigen();
    void ZustaendeAnzeigen();
    // Writes the reservation into the controls; throws when a control
    // refuses a value (the rest is cleared and saving locked first).
    void BelegungAnzeigen(const Reservierung& b, bool BeimOeffnen, bool mitSchluss = true);
    void AnzeigeSchliessen();
    void AnzeigeLeeren(int abSchritt);
    void Bewegen(int ziel, bool stillAmEnde);
    bool ReservierungSpeichern();
    void AngebotsBeschriftung();
    void Geaendert();
    void Hilfe(QWidget* w, const QString& text);
    // address block
    void AdressblockVerbinden();
    bool AdressEreignis(QObject* o, QEvent* e);
    QList<QWidget*> AdressTextfelder() const;
    QList<QWidget*> AdressFelder() const;
    bool AdressTaste(QWidget* w, QKeyEvent* k);
    bool AdressMausGedrueckt(QObject* o, QWidget* w, QMouseEvent* e);
    void AdressHilfeZeigen(QWidget* w);
    // The guest combo holds a typed name that no address has, and the block
    // is neither new nor being edited.
    bool NameOhneAdresse() const;
    // What opens the locked block: "Neue Adresse" without a chosen address,
    // else "Adresse ändern".
    QString GesperrtHinweis() const;
    // A click into a locked field of the block: for a typed name no address
    // has, the question "Neue Adresse anlegen?" (OK opens the block with the
    // focus in that field); otherwise, or after Cancel, the help line says
    // what to press.
    void GesperrtesFeldGeklickt(QWidget* w);
    void AdressFokusErhalten(QWidget* w, Qt::FocusReason grund);
    void AdressFokusVerloren(QWidget* w, Qt::FocusReason grund);
    void AdresseLaden(qint32 AdressID);
    void GastUebernehmen();
    void AdresslisteAktualisieren(const QString& GastID, const QString& RechnungID);
    void AdresseLoeschen(qint32 AdressID);
    void AdressfelderSperren();
    void AdressfelderFreigeben();
    void AdressfelderSchalten(bool gesperrt);  // the part both share
    void AdressfelderLeeren();
    void GastTextSetzen(qint32 AdressID, const QString& Text);
    void LandTextSetzen(const QString& Land);
    bool LandZuordnen();
    bool AdressfeldGesperrt(const QWidget* w) const;
    void Validieren(QWidget* w, const std::function<bool()>& pruefung);

    // state row (frmReservierungStatus.cpp)
    void StatusVerbinden();
    // The check-in/check-out toggle; false when it was refused.
    bool Umschalten();
    void RechnungspostenOeffnen();
    void ZahlungenOeffnen();
    void Kontouebersicht(const QComboBox* combo, const QString& Meldung);
    void FormfarbeSetzen(qint32 bgr);
    bool m_RechnungOffen = false;   // the invoice editor is shown from here
    // documents
    void DokumenteVerbinden();
    void ReservierungDrucken(bool IstAngebot, bool IstAnmeldung);
    void DokumentErstellen(bool IstAngebot, bool IstAnmeldung);
    void DokumentMenueLaden();
    void VorhandenesOeffnen(const QString& ordner, const QString& meldung);
    QString BestVorschauHilfe() const;

    // stay block
    void AufenthaltVerbinden();
    void DatumsfelderVerbinden();
    void ZimmerwahlVerbinden();
    void PreisfelderVerbinden();
    void GaestefelderVerbinden();
    bool ZeitraumWieGespeichert();
    void WartenNachZustand(bool nurOffen);
    void ZimmerBeschriftung();
    void PersonenAusArtSetzen();
    void WaescheHilfeSetzen();
    qint32 EigeneID() const;
    Feldereignisse* m_felder = nullptr;
    QString m_VonBeimEintritt;
    QString m_BisBeimEintritt;
    bool m_zimmerlisteLaeuft = false;
    // --- the save ---
    // Reserv's steps: the field checks (the stay's dates when they pass);
    // the overlap test with its correction dialog and a new reservation's
    // short key; the values to write with the billing-address question;
    // the write's refusals, each with its message; the written row in the
    // window. A false or nullopt ends the save.
    bool EingabenPruefen(QDate& von, QDate& bis);
    bool VorDemSchreibenPruefen();
    std::optional<Belegungswerte> Schreibwerte(bool neu, const QDate& von, const QDate& bis,
                                               const Adressauftrag& adresse);
    bool SchreibergebnisMelden(Schreibergebnis e, const Belegungswerte& w, bool neu);
    void GeschriebeneNummern(const Belegungswerte& w, bool neu, const QString& nummerVorher);
    void FensterNachDemSchreiben();
    // A field refused with its own message (m_FeldGemeldet), the focus
    // back on it; returns false.
    bool Abweisen(const QString& text, QWidget* fokus);
    // The address of a save that ended before its write, written on its own;
    // a failure is reported, never thrown.
    void AdresseAlleinSchreiben(const Adressauftrag& a) noexcept;
    void KuerzelBilden();
    // The key shown is one KuerzelBilden built for a reservation not yet
    // saved (not one the user typed): it follows the name and the dates.
    bool KuerzelFolgt() const;
    // KuerzelBilden again when the key follows (after a date was left).
    void KuerzelNachfuehren();
    // The reservation is stored in the waiting position and its room box is
    // still empty: "Speichern" and "OK" save it there again, without a room.
    bool BleibtInWarteposition() const;
    void EigeneNummerVergeben();
    bool ZeitraumPruefen(qint32 IDBelegung, qint32 Zimmernummer);
    void UeberschneidungAnzeigen(qint32 IDBelegung);
    void UeberschneidungMelden();
    // Checks on leaving a field; false keeps the focus there.
    bool fldInfo_Validate();
    bool txtBeNummer_eigen_Validate();
    bool txtResDatum_Validate();
    bool m_UeberschneidungGemeldet = false;
    // The key KuerzelBilden last put into fldKuerzel (empty: none).
    QString m_KuerzelGebaut;
    // Reserv() refused a field with that field's own message: the caller
    // adds no second box.
    bool m_FeldGemeldet = false;
    bool m_DateiNachDemZeichnen = false;  // "Speichern": the letter file after the paint
    // The counter in txtBeNummer was drawn by EigeneNummerVergeben and not
    // yet written: the write checks it again.
    bool m_ZaehlerVergeben = false;
    // The stored reservation as the editor loaded it (or last saved it).
    std::optional<Belegungsstand> m_stand;
    // The guest's address as the block loaded it (or last saved it).
    std::optional<Adressstand> m_adressstand;
    // A save refused for another workstation's work said so already.
    bool m_AbweisungGemeldet = false;

    FormEntwurf m_entwurf;
    Adressauswahl* m_gastAuswahl = nullptr;       // cboGastNeu
    Adressauswahl* m_rechnungAuswahl = nullptr;   // cboAdrRechnung
    // Both address choosers read their windows anew (after changes to the
    // addresses), each keeping its address when it still exists.
    void AdresslistenNeuLesen();
    Schluesselmodell* m_laender = nullptr;
    std::vector<Reservierung> m_belegungen;
    int m_position = -1;
    bool m_entladen = false;
    bool m_BestehendeWirdGeladen = false;
    bool m_DatumsvorgabeLaeuft = false;
    bool m_anzeigeLaeuft = false;
    // address block
    bool m_NeueAdresse = false;
    bool m_AdresseAendern = false;
    bool m_SucheLaeuft = false;
    bool m_NeueAdresseFragen = false;  // a typed name found no address: ask before the combo is left
    bool m_AdressprogrammGestartet = false;
    std::unique_ptr<Adressuebergabe> m_uebergabe;
    void AdressverwaltungOeffnen(const QString& IDText);
    bool m_PLZWirdGesetzt = false;
    bool m_OrteWerdenGeladen = false;
    bool m_pruefungLaeuft = false;
    QString m_GefundenerNachname;
    qint32 m_geladeneAdresse = 0;   // the address whose fields the block shows, 0 none
    QSet<QObject*> m_adressObjekte;  // the controls whose events the address block handles
    QPoint m_ziehStart;
};

} // namespace kv
