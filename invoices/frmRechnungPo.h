#pragma once
// The invoice editor "Rechnungen": everything that can be billed for one
// reservation, or for all reservations of its block booking, in one item
// grid (stays "B", shares of split stays "G", extra items "Z"), with the
// header of the document that holds the selected row (tab
// "Rechnung/Bestätigung"), the billing address of the rows (tab
// "Rechnungsadresse ändern"), the item entry frame and the document buttons.
//
// It is opened for one reservation: the caller sets IDBelegung and
// Ist_Angebot, calls Laden, lets pending events run, writes the reservation
// into txtIDBelegung and shows the window modally (Oeffnen does all of it).
// Prog().RechnungGeoeffnet is set while it is loaded. Its reads and writes
// are the plain functions of invoices/Rechnungsposten.h.
#include "addresses/Adressverwaltung.h"
#include "invoices/Belegdruck.h"
#include "invoices/Postenerfassung.h"
#include "invoices/Zahlarten.h"
#include "masterdata/Zahleingabe.h"
#include "invoices/clsADresse.h"
#include "invoices/clsRechnungAbrechnen.h"

#include <QDialog>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QEvent;
class QKeyEvent;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kv {

class Adressauswahl;

// The kind of row the row evaluation looks for: reservation and item IDs
// share the grid's ID column.
enum class Zeilenart { Beliebig, Aufenthalt, Posten };

// The three looks of the pay button.
enum class Bezahlstil { Offen, Zu, Bezahlt };

class frmRechnungPo : public QDialog {
    Q_OBJECT
public:
    explicit frmRechnungPo(QWidget* parent = nullptr);
    ~frmRechnungPo() override;

    // The opening protocol of every caller: a new editor for the reservation,
    // loaded and shown modally; nothing is shown when Laden answers True
    // (the editor was loaded already).
    static void Oeffnen(qint32 IDBelegung, bool Ist_Angebot);

    // --- public variables, set by the caller before Laden ---
    qint32 IDBelegung = 0;
    bool Ist_Angebot = false;
    // Set by the invoice object while it writes header controls itself.
    bool NichtFuellen = false;
    // Set while a document command lets the print routine run; the row
    // evaluation does nothing meanwhile.
    bool OhneAbrechnung = false;

    // Prepares the editor for IDBelegung (lists, defaults, grid, the row of
    // the reservation). True when it was loaded already (nothing done) or
    // the grid holds only its caption row; False otherwise.
    bool Laden();
    // The VAT rates valid on the invoice date (today when it is empty),
    // highest first; the key of each is its item data.
    void MWSTFuellen();
    // The article templates of Prog().ArtKategorien; item data = cache index.
    void ArtKategorie();
    // Refills the grid from the database (the first argument is not read).
    void FlexgridFuellenPosten(qint32 ID, qint32 IDAdresse, bool NurEinzel);
    // Makes the first row of the ID and kind current (row 1 for 0, the
    // last row when none matches), marks its guest cell and reads its state
    // into txtIDBelegung or txtID, txtRenummer (the document holding it) and
    // txtStatus ("BG": settled without a document). Nothing while a document
    // is produced.
    void ZeileAuswerten(qint32 ID, Zeilenart Art = Zeilenart::Beliebig);
    // Which buttons, header fields and menus the current row allows, the
    // frame captions and the pay button.
    void SteuerelementeSetzen();
    // Copies the header controls, Ist_Angebot and txtIDBelegung into the
    // store's header record Rechnungskopf() (before every store call), and
    // shows what the store wrote there (NichtFuellen set while txtRenummer
    // is written).
    void KopfUebertragen();
    void KopfAnzeigen();
    Bezahlstil BezahlenStil() const { return m_bezahlstil; }
    // Empties the item entry fields for a new item.
    void LeerenPosten();

    // --- the grid as the other routines read it: row 0 is the caption row ---
    int Rows() const;
    QString TextMatrix(int Zeile, int Spalte) const;
    int Row() const;

    // --- menu bar ---
    QMenuBar* menuLeiste = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuEinstellungen = nullptr;
    QAction* mnuSchliessen = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuSpalten = nullptr;
    QAction* mnuStatus = nullptr;
    QMenu* mnuReserv = nullptr;
    QAction* mnuTeilen = nullptr;
    QAction* mnuKeineTeilung = nullptr;
    QMenu* mnuAuswertung = nullptr;
    QAction* mnuAdress = nullptr;
    QAction* mnuReStatistik = nullptr;
    QMenu* mnuKontext = nullptr;
    QAction* mnuBezAendern = nullptr;

    // --- grid ---
    QTableWidget* ctrPosten = nullptr;

    // --- tab control with the header and the billing address ---
    QTabWidget* SSTab1 = nullptr;
    QGroupBox* frRechnung = nullptr;
    QLineEdit* txtDatumRechnung = nullptr;
    ZahlartAuswahl* cboZahlart = nullptr;
    QLineEdit* txtReNummer_Eigen = nullptr;
    QGroupBox* frAnzahlung = nullptr;
    std::array<QRadioButton*, 3> opBerechnung{};
    QCheckBox* chAnzahlung = nullptr;
    QLineEdit* txtNetto = nullptr;
    QLineEdit* txtMWST = nullptr;
    QLineEdit* txtBrutto = nullptr;
    QComboBox* cboRabatt = nullptr;
    QComboBox* cboRabattText = nullptr;
    QComboBox* cboRabatt_betrag = nullptr;
    QPushButton* cmdMWstWeg = nullptr;
    QLineEdit* txtReText = nullptr;
    QCheckBox* chFruestueckUnterdruecken = nullptr;
    QLineEdit* txtAbgerechnet = nullptr;

    QGroupBox* frAdressse = nullptr;
    QComboBox* cboGastNeu = nullptr;
    QLineEdit* txtVorname = nullptr;
    QLineEdit* fldStrasse = nullptr;
    QLineEdit* fldPLZ = nullptr;
    QLineEdit* fldStadt = nullptr;
    QPushButton* cmdAdressZU = nullptr;
    QPushButton* cmdAktualisieren = nullptr;
    QPushButton* cmdADressverw = nullptr;
    QPushButton* cmdUeebersicht = nullptr;
    std::array<QRadioButton*, 2> opRePosten{};

    // --- view ---
    QGroupBox* Frame2 = nullptr;
    QWidget* Frame3 = nullptr; // the document buttons
    std::array<QRadioButton*, 2> opAnzeige{};

    // --- item entry ---
    QGroupBox* Frame1 = nullptr;
    QLabel* lbArtikel = nullptr;
    QComboBox* cboArtikel = nullptr;
    QLineEdit* txtBemerkung = nullptr;
    QLineEdit* txtMenge = nullptr;
    QLineEdit* txtPreis = nullptr;
    QLineEdit* txtPreisGesamt = nullptr;
    QComboBox* cboMwSt = nullptr;
    QComboBox* cboAbgerechnet = nullptr;
    QLineEdit* txtDatum = nullptr;
    QLineEdit* txtDatBis = nullptr;
    QLineEdit* txtGaeste = nullptr;
    QCheckBox* chKeinDatum = nullptr;
    QLineEdit* txtZimmer = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QPushButton* CmdNeueDaten = nullptr;
    QPushButton* cmdLoeschen = nullptr;
    QPushButton* cmdArtikelSpeichern = nullptr;
    QPushButton* cmdArtikel = nullptr;

    // --- document buttons ---
    QPushButton* cmdDrucken = nullptr;
    std::array<QPushButton*, 3> cmdEinzelRechnung{};
    QPushButton* cmdAngebot = nullptr;
    QPushButton* cmdBezahlen = nullptr;
    QPushButton* cmdZahlDetails = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QLabel* lbHilfe = nullptr;

    // --- hidden state fields ---
    QLineEdit* txtIDBelegung = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtRenummer = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtBoundtext = nullptr;
    QLineEdit* txtIDadresse = nullptr;
    QLineEdit* txtAlleBelegungen = nullptr;
    QLineEdit* txtSchliessenMeldung = nullptr;

    // --- billing address chooser, its hand-over with the address program,
    //     discount lists, deposit box, view switches and closing ---
public:
    // Shows first name, street, postcode and town of the address (0: the
    // chooser's); an address that is gone leaves the boxes as they are.
    void AdresseAnzeigen(qint32 ID);
    // Leaving the chooser: False, after "Bitte wählen Sie einen Eintrag aus
    // der Liste.", when its text begins no last name (the focus stays).
    bool cboGastNeu_Validate();
    // Starts the address program with the chosen address ("0" for none)
    // and waits for its end to take the address it hands back.
    void AdressverwaltungStarten();
    Adressuebergabe& AdressUebergabe() { return *m_uebergabe; }
    // Reads the address list again, keeping the chosen address.
    void AdresslisteAktualisieren();
    void AdressAnsichtWechseln(int Index);
    void FlexgridNachAdresseFuellen(bool NurAdresse);
    // True when the editor may close (asks about unsaved input).
    bool fktSpeichernVorSchliessen();
    // Escape closes through the same checks as the close button.
    void reject() override;

public slots:
    void cboGastNeu_Change();
    void cmdAdressZU_Click();
    void cmdAktualisieren_Click();
    void cboRabatt_betrag_Eingabe();
    void cboRabatt_betrag_Entfernen();
    void cboRabattText_Eingabe();
    void cboRabattText_Entfernen();
    void chAnzahlung_Click();
    void chAnzahlung_Vorgabe();
    void opAnzeige_Click(int Index);
    void opAnzeige_Vorgabe();
    void opRePosten_Click(int Index);
    void opBerechnung_Click(int Index);
    void opBerechnung_Vorgabe();

    // --- status check, statistics, "Brutto" and the stay's text ---
public slots:
    void mnuStatus_Click();
    void mnuReStatistik_Click();
    void cmdMWstWeg_Click();
    void mnuBezAendern_Click();
    // "Reservierung &aufteilen": asks for the number of shares, then splits
    // the stay in one transaction.
    void mnuTeilen_Click();
    // A click or drag ending in the "Abger." column: each selected row not
    // on a document toggles between "Nein" and "Warten", stored at once.
    void ctrPosten_StatusMarkieren();
    void mnuAdress_Click();
    void mnuEinstellungen_Click();
    // Moving through the grid by mouse or keyboard: before the cell is left
    // pending input is saved or dropped after asking; a new row is read into
    // the state fields (an item into the entry fields); a click also brings
    // the control states up to date. Moves made by the program run none of it.
    void ctrPosten_LeaveCell();
    void ctrPosten_SelChange();
    void ctrPosten_Click();

public:
    // Asks for the reservation's text on the documents and stores it (not
    // for 0 nor for a settled current row).
    void ReservierungsbezeichnungAendern(qint32 IDBelegung);

private:
    void DatenpflegeAufbauen();
    void RasterAufbauen();
    void RechnungsadresseAufbauen();
    bool AdressUndVorgabenFiltern(QObject* o, QEvent* e);
    void AdressUndVorgabenVerbinden();
    bool AdressTaste(QKeyEvent* e);
    bool BetragTaste(QObject* feld, QKeyEvent* e);
    void AdresseUebernehmen(qint32 N);
    void DetailsLeeren();
    bool SchliessenPruefen();
    void Freigeben();

    std::unique_ptr<Adressuebergabe> m_uebergabe;
    std::unique_ptr<clsADresse> m_adr;
    bool m_listeLaedt = false;
    bool m_zuordnungLaeuft = false;
    bool m_gastPruefen = false;
    // The event filters whose handlers reach this window's members: removed
    // first when the window goes, before the dialog base hides it.
    std::vector<QPointer<QObject>> m_filter;

public slots:
    void mnuSpalten_Click();
    void CmdNeueDaten_Click();
    void cmdSchliessen_Click();
    void txtRenummer_Change();
    void txtZimmer_Change();
    void txtReNummer_Eigen_Change();
    void txtReNummer_Eigen_DblClick();
    void txtReNummer_Eigen_LostFocus();

    // --- item entry, article templates and the lists of the entry ---
public:
    // Takes the stored item into the entry fields (nothing when it is gone).
    void DatenuebergabeArtikel(qint64 ID);
    // The checks before saving, the write and the follow-up; True when the
    // item was written.
    bool fktPostenSpeichern(bool OhneAuswertung, bool OhneNeuerEintrag, bool NachPostenID);
    // Set by a document command's save question; cleared by a save that ran
    // to its end.
    bool SpeichernAngefordert = false;
public slots:
    void cmdSpeichern_Click();
    void cmdLoeschen_Click();
    void mnuKeineTeilung_Click();
    void cmdArtikel_Click();
    void cmdArtikelSpeichern_Click();
    void cboArtikel_Click();
    void cboArtikel_F2();
    void cboAbgerechnet_Click();
    void ArtikelvorgabeUebernehmen(int Index);
    void GesamtpreisBerechnen();
    // Leaving a field of the entry (or the invoice date): its check; False
    // when the field refused the text and keeps the focus.
    bool PostenfeldVerlassen(QWidget* feld);

private:
    bool PostenSpeichern(bool Neu);
    // The entry's typed number fields (quantity, price, guests) with their
    // limits, in that order.
    std::vector<std::pair<QLineEdit*, Zahlfeld>> Postenzahlfelder() const;
    void ArtikelvorgabeSpeichern();
    int MwStIndexVonSchluessel(qint32 Schluessel) const;
    void MwStEintragWaehlen();
    bool MwStGewaehlt() const;
    void PostenfelderEinrichten();
    bool PostenEreignis(QObject* obj, QEvent* ev);
    bool PostenTaste(QObject* obj, QKeyEvent* k);
    void AnsichtNeuFuellen();
    void PostenTeilweiseLeeren();
    bool m_postenUebernahmeLaeuft = false;
    // The stored item the entry shows, as it took it over (a save writes
    // only what its user changed against it); none for a new item.
    std::optional<Postenstand> m_postenstand;
    bool m_keineStatusfrage = false;
    bool m_feldPruefungLaeuft = false;

    // --- document buttons: storing, numbering, settling, converting,
    //     cancelling and showing documents; the pay and overview buttons
    //     (invoices/frmRechnungPoDruck.cpp) ---
public:
    // A changed billing address of the current row (not the first) is
    // assigned, put back or stops the command (Cancel: False).
    bool RechnungsadressePruefen();
    // Pending item input is saved, dropped or stops the command (Cancel or
    // a refused save: False).
    bool OffeneEingabePruefen();
    // Locks the offer, cancel, confirmation and invoice buttons while a
    // document is made.
    void DokumentKnoepfeSperren();
    // The kind's print options for the document being built.
    void DruckoptionenUebernehmen(const QString& art);
    // Stores the document of the current row's billing address (or rewrites
    // the stored one), writes its print data and totals, and shows
    // "rechnung.doc" unless OhneDruck or an offer editor. False when nothing
    // was stored or written (a refusal, a failure, a question answered No):
    // the caller then shows no document.
    bool DokumentDrucken(bool& KeineRechnung, bool& Angebot, bool& OhneDruck);
    // Modus 0 settles the current address's open lines into the header's
    // document, else cancels the document idRechnung; then the grid and
    // header are refreshed. NichtsGefunden: the caller stops.
    void DokumentAbrechnen(int Modus, qint32 idRechnung, bool IstRechnung, bool& NichtsGefunden);
    // The payments window for the editor's reservations.
    void ZahlungsuebersichtOeffnen(bool NeueZahlung);
    // Rewrites the print data of the header's document and shows the kind's
    // main document (0 invoice, 2 confirmation, else offer); False, after
    // a message, when lines of it have vanished.
    bool GespeichertesDokumentOeffnen(int Dokumentart);
public slots:
    void cmdDrucken_Click();
    void cmdEinzelRechnung_Click(int Index);
    void cmdAngebot_Click();
    void cmdBezahlen_Click();
    void cmdZahlDetails_Click();
    void cmdUeebersicht_Click();
private:
    void DruckknoepfeVerbinden();
    std::vector<Belegzeile> Belegzeilen() const;
    std::unique_ptr<clsRechnungAbrechnen> m_abrechnen;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Building the window (frmRechnungPoAufbau.cpp), in tab order.
    void Aufbauen();
    void MenueAufbauen();
    void PostenrasterAufbauen();
    void KopfseiteAufbauen(QWidget* seite0);
    void AdressseiteAufbauen(QWidget* seite1);
    void AnsichtAufbauen();
    void EingabeAufbauen();
    void BelegknoepfeAufbauen();
    void ZustandsfelderAufbauen();
    void Anordnen();
    void HilfetexteSetzen();
    void HandlerVerbinden();

    static constexpr QRgb kHellgelb = qRgb(255, 255, 192);   // &HC0FFFF
    static constexpr QRgb kLachs = qRgb(255, 187, 164);      // &HA4BBFF
    static constexpr QRgb kHellgruen = qRgb(149, 255, 173);  // &HADFF95
    static void Hintergrund(QWidget* w, QRgb farbe);

    void Hilfe(QWidget* w, const QString& text);
    void Form_Unload();
    void SpaltenbreitenSetzen();
    void RabattTexteLaden();
    void RabattBetraegeLaden();
    void Kopf(bool an);
    void Bezahlen(Bezahlstil stil);
    void BezahlenNachRechnung();
    void BezahlenNachZahlung();
    void Teilung(bool an);

    Adressauswahl* m_adressauswahl = nullptr;  // cboGastNeu
    Bezahlstil m_bezahlstil = Bezahlstil::Zu;
    QString m_zimmerlisteTitel;
    bool m_blockAnsichtLaeuft = false;
    bool m_adressAnsichtLaeuft = false;
    bool m_geladen = false;
};

} // namespace kv
