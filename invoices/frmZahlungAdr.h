#pragma once
// The account overview "Reservierungen, Rechnungen, Zahlungen, nicht
// abgerechnete Posten" of one address: its reservations, the invoices
// addressed to it with their payments and rests, its payments with and
// without invoice and the items not yet billed, each on its tab. From the
// lists the reservation editor, the invoice editor and the payment dialog
// open modally; the lists are read again when they close.
//
// The lists and the dialogs talk through the hidden fields of the window
// (txtIDBelegungEinz, txtIdrechnungEinz, txtIDZahlungMit, txtIDZahlungOhne,
// txtIDRechnung, txtKESortMerken, txtKESortDesc): their texts are the state.
// The reads and writes live in invoices/Adressuebersicht.
#include "common/Planfenster.h"
#include "invoices/Adressuebersicht.h"
#include "invoices/Kontoliste.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

class QAction;
class QMenuBar;
class QVBoxLayout;

namespace kv {

class frmZahlungAdr : public QDialog {
    Q_OBJECT
public:
    explicit frmZahlungAdr(QWidget* parent = nullptr);
    ~frmZahlungAdr() override;

    // The registry's entry: loads the window for the address and shows it
    // modally; throws FensterBereitsGeoeffnet while it is shown already.
    static void Zeigen(const ZahlungAdrAufruf& aufruf);

    // Public variables, set before loading.
    qint32 IDAdresse = 0;
    qint32 IDBelegung = 0;

    void Form_Load();
    void Form_Unload();

    // The lists (each selects the given record afterwards, 0 the first).
    void FlexgridFuellenBelegung(qint32 ID);
    void FlexgridFuellenRechnungen(qint32 ReNummer);
    void FlexgridFuellenZahlung(qint32 ID);
    void FlexgridFuellenZahlungOhne(qint32 ID);
    // The open items select the line of that kind and number; for a
    // reservation not listed as a stay, its first item.
    void FlexgridFuellenOffene(qint32 ID, bool IstReservierung);
    void BelegungMarkieren(qint32 ID);
    void RechnungAuswaehlen(qint32 ReNummer);
    void ZahlungMitAuswaehlen(qint32 ID);
    void ZahlungOhneAuswaehlen(qint32 ID);
    void OffenenPostenAuswaehlen(bool IstReservierung, qint32 ID);
    void OffenenPostenBearbeiten();

    // Enables the items of the menu "&Bearbeiten".
    void MenuesSetzen(bool Reservierung, bool Zahlung, bool Rechnung, bool AlteRes);
    void SpaltenbreitenSpeichern();

    // Opening the other dialogs for the current selection.
    void ReservierungOeffnen();
    void RechnungsformularOeffnen(qint32& ID);
    void ZahlungsformularOeffnen();
    void ZahlungslistenAktualisieren(qint32 IDOhne, qint32 IDMit);

    // Controls (the names the handlers and tests use).
    QLabel* lbCaption = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTableWidget* ctrFlexBelegung = nullptr;
    QLineEdit* txtSumBelegungen = nullptr;
    QCheckBox* chWeitere = nullptr;
    QPushButton* cmdVorgabe = nullptr;
    QTableWidget* ctrFlexRechnungen = nullptr;
    QLineEdit* txtSumRechnung = nullptr;
    QLineEdit* txtSumZahlRechnung = nullptr;
    QLineEdit* txtDiffRechZahl = nullptr;
    QTableWidget* ctrflexZahlung = nullptr;
    QLineEdit* txtSumZahlungRechnung = nullptr;
    QTableWidget* ctrFlexZahlungOhne = nullptr;
    QLineEdit* txtSumZahlungOhne = nullptr;
    QTableWidget* flexOffene = nullptr;
    QLineEdit* txtSumOffenPosten = nullptr;
    QLabel* lbHilfe = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QMenuBar* Menue = nullptr;
    QAction* mniSchliessen = nullptr;
    QAction* mnuReservierung = nullptr;
    QAction* mnuRechnung = nullptr;
    QAction* mnuZahlung = nullptr;
    QAction* mnuAlteRes = nullptr;

    // Hidden state.
    QLineEdit* txtIDBelegungEinz = nullptr;
    QLineEdit* txtIdrechnungEinz = nullptr;
    QLineEdit* txtIDZahlungMit = nullptr;
    QLineEdit* txtIDZahlungOhne = nullptr;
    QLineEdit* txtIDRechnung = nullptr;
    QLineEdit* txtKESortMerken = nullptr;
    QLineEdit* txtKESortDesc = nullptr;
    int LetzteMausY = 0;
    qint32 IDNachSortieren = 0;

public slots:
    void SSTab1_Click(int Tab);
    void chWeitere_Click();
    void cmdVorgabe_Click();
    void cmdSchliessen_Click();
    void mnuReservierung_Click();
    void mnuRechnung_Click();
    void mnuZahlung_Click();
    void mnuAlteRes_Click();

    // A press at height MausY (twips from the grid's top) over column
    // Spalte; a press in the header row (above 240) picks the sort column.
    void ctrFlexBelegung_MouseDown(int Spalte, int MausY);
    void ctrFlexBelegung_MouseUp();
    void ctrFlexBelegung_SelChange();
    void ctrFlexBelegung_GotFocus();
    void ctrFlexBelegung_DblClick();
    void ctrFlexRechnungen_SelChange();
    void ctrFlexRechnungen_GotFocus();
    void ctrFlexRechnungen_DblClick();
    void ctrflexZahlung_MouseDown(int Spalte, int MausY);
    void ctrflexZahlung_MouseUp();
    void ctrflexZahlung_SelChange();
    void ctrflexZahlung_GotFocus();
    void ctrflexZahlung_DblClick();
    void ctrFlexZahlungOhne_MouseDown(int Spalte, int MausY);
    void ctrFlexZahlungOhne_MouseUp();
    void ctrFlexZahlungOhne_SelChange();
    void ctrFlexZahlungOhne_GotFocus();
    void ctrFlexZahlungOhne_DblClick();
    void flexOffene_MouseDown(int Spalte, int MausY);
    void flexOffene_MouseUp();
    void flexOffene_SelChange();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    enum class Liste { Belegungen, Rechnungen, ZahlungenMit, ZahlungenOhne, Offene };
    // The window's parts, built in this order.
    void MenueAufbauen(QVBoxLayout* haupt);
    void ReservierungenUndRechnungenAufbauen();
    void ZahlungenUndPostenAufbauen();
    void HilfeUndVerborgeneAufbauen(QVBoxLayout* haupt);
    // Creates the list of that kind on the tab and returns its grid.
    QTableWidget* ListeAnlegen(Liste Art, QWidget* Tab);
    static qint32 Zahl(const QLineEdit* feld);
    void Hilfe(const QString& text);
    // Runs a user action; a failure shows the standard message and stops it.
    void Ausfuehren(const std::function<void()>& aktion);
    void ListenVerbinden();
    void RechnungsListeLesen();
    // Reads a list anew in the current order, without widths or selection.
    void ZahlungenMitLesen();
    void ZahlungenOhneLesen();
    void OffeneLesen();
    // A header press on a column: a new column sorts ascending, the same
    // again switches the direction.
    void Sortieren(int Spalte);
    // A press at MausY twips: in the header it sorts by Sortwert and keeps
    // the record whose ID IDFeld holds for the release; below it, nothing.
    void KopfGedrueckt(int MausY, int Sortwert, const QLineEdit* IDFeld);
    // A list got the focus: no sort pending, the next selection counts.
    void Fokussiert();
    bool Absteigend() const;
    void ZahlungslisteMarkieren(QTableWidget* aktiv);

    Kontoliste* m_belegungListe = nullptr;
    Kontoliste* m_rechnungListe = nullptr;
    Kontoliste* m_mitListe = nullptr;
    Kontoliste* m_ohneListe = nullptr;
    Kontoliste* m_offeneListe = nullptr;
    std::vector<BelegungZeile> m_belegungen;
    std::vector<RechnungEintrag> m_rechnungen;
    std::vector<ZahlungZeile> m_zahlungenMit;
    std::vector<ZahlungZeile> m_zahlungenOhne;
    std::vector<OffenZeile> m_offene;
    bool m_Meldung = false;   // the tab refusal's message shown last time
    bool m_entladen = false;
};

} // namespace kv
