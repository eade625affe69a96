#pragma once
// The payment dialog "Zahlungen und Rechnungen": the payments of one
// reservation or of every reservation of its block booking, entered,
// changed, assigned to a room and an invoice, deleted and sorted, beside
// the invoices of those reservations with their payments and rests.
//
// Callers fill the hand-over of Prog() (ZahlungBelegungsListe,
// ZahlungBezugsfeld, ZahlungNeuAnlegen, ZahlungVorgabeID) and open it with
// ZahlungsdialogZeigen. Its reads and writes live in invoices/Zahlungsdaten.
#include "invoices/Zahlungsdaten.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kv {

struct ZahlungAufruf;
class Sortierliste;
class ZahlartAuswahl;

// The dialog's public fields; one set for the whole run, so that a caller
// that sets none finds the values of an earlier opening.
struct ZahlungsdialogFelder {
    qint32 IDBelegungbeiTeilzahlung = 0;
    QString Zahlart;
    // The amount of a new payment, for the current opening only.
    std::optional<double> Betrag;
};
ZahlungsdialogFelder& ZahlungsdialogVorgaben();

// Takes the caller's fields into the program-wide set, loads the dialog and
// shows it modally.
void ZahlungsdialogZeigen(const ZahlungAufruf& aufruf);

class frmZahlung : public QDialog {
    Q_OBJECT
public:
    explicit frmZahlung(QWidget* parent = nullptr);

    // The loading sequence (run before the dialog is shown).
    void Form_Load();

    // ---- controls ----
    QMenuBar* Menueleiste = nullptr;
    QMenu* mnuDatei = nullptr;
    QAction* mnuNeu = nullptr;
    QAction* mnuSpeichern = nullptr;
    QAction* mniSchliessen = nullptr;
    QMenu* mnuBearbeiten = nullptr;
    QAction* mnuLoeschen = nullptr;
    QLabel* lbCaption = nullptr;
    QPushButton* cmdWarnung = nullptr;
    QLabel* lbIbnfo = nullptr;
    QLineEdit* txtKERechnung = nullptr;
    QLabel* lbStatus = nullptr;
    QGroupBox* frDaten = nullptr;
    QLineEdit* txtZahlDatum = nullptr;
    QLineEdit* txtPreis = nullptr;
    ZahlartAuswahl* cboZahlart = nullptr;
    QComboBox* cboWasBezahlt = nullptr;
    QLineEdit* txtBemerkung = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* cboZimmer = nullptr;
    QGroupBox* Frame3 = nullptr;
    QComboBox* cboRechnung = nullptr;
    QLineEdit* txtRechnungsAdresse = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QPushButton* CmdNeueDaten = nullptr;
    QPushButton* cmdLoeschen = nullptr;  // objectName "cmdLöschen"
    QPushButton* cmdSchliessen = nullptr;
    Sortierliste* ctrflexZahlung = nullptr;
    QTableWidget* ctrFlexRechnungen = nullptr;
    QGroupBox* FramHilfe = nullptr;
    QLabel* lbHilfe = nullptr;
    // hidden boxes
    QLineEdit* txtID = nullptr;
    QLineEdit* txtKESortMerken = nullptr;
    QLineEdit* txtKESortDesc = nullptr;
    QLineEdit* txtKESchliessenMeldung = nullptr;
    QLineEdit* txtKEIDBelegungen = nullptr;

    // ---- state ----
    QString AbrechnungsStand;
    bool ZimmerVorbelegung = false;
    std::vector<zahlungen::RechnungsEintrag> ZimmerRechnungen;
    std::vector<zahlungen::ListenRechnung> RechnungsListe;

    // ---- routines ----
    void DatenuebergabeZahlung(qint32 id);
    void NeueZahlung();
    void ZahlungLeeren();
    bool ZahlungSpeichern();
    void SpeichernAusfuehren();
    void ZahlungLoeschen();
    void ZahlungAnzeigen();
    void ZimmerlisteFuellen(const QString& Bezug, const QString& Wert);
    void RechnungenDesZimmersLaden();
    void RechnungsadresseAnzeigen();
    void FlexgridFuellenZahlung(qint32 id);
    void FlexgridFuellenRechnungsliste();
    void ZeileMarkieren(qint32 id);
    bool SchliessenPruefen();

    // ---- handlers ----
    void ctrFlexRechnungen_DblClick();
    void ctrflexZahlung_GotFocus();
    void ctrflexZahlung_SelChange();
    void lbStatus_Click();
    // The checks of leaving a field; false (after the message) when refused.
    bool txtZahlDatum_Validate();
    bool txtPreis_Validate();
    bool cboZimmer_Validate();
    bool cboRechnung_Validate();

    // The mark of unsaved input.
    bool Ungespeichert() const;
    void MarkeSetzen(bool geaendert);

protected:
    void done(int r) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // Building the window (frmZahlungAufbau.cpp), in tab order.
    void Aufbauen();
    void MenueAufbauen(QVBoxLayout* haupt);
    void KopfAufbauen(QVBoxLayout* haupt);
    void EingabeAufbauen(QVBoxLayout* haupt);
    void KnoepfeAufbauen(QVBoxLayout* haupt);
    void ListenAufbauen(QVBoxLayout* haupt);
    void ZustandsfelderAufbauen();
    void ReaktionenVerbinden();
    void BefehleVerbinden();
    void HilfetexteSetzen();

    // The steps of ZahlungSpeichern: each stops (false, or no reservation)
    // after telling the user why.
    bool Verweigern(const QString& text, QWidget* feld);
    std::optional<qint32> BelegungPruefen();
    bool RechnungZuordnen(db::Database& d, qint32 belegung, bool& ohneRechnung);
    bool BetragUndDatumPruefen(std::optional<double>& betrag, QDate& datum);
    bool ZahlungSchreibenUndZeigen(db::Database& d, qint32 belegung, bool ohneRechnung, double betrag,
                                   const QDate& datum);

    void Hilfe(QWidget* element, const QString& text);
    void StatusZeigen();
    void Pruefung(QWidget* feld, std::function<bool()> pruefen);
    // Runs a handler under the standard failure report.
    void Ausfuehren(const std::function<void()>& aktion);
    void RaumWaehlen(qint32 IDBelegung);
    qint32 TextID() const;

    QList<std::pair<QWidget*, std::function<bool()>>> m_pruefungen;
    QList<std::pair<QWidget*, QString>> m_hilfen;
    bool m_pruefungLaeuft = false;
    bool m_schliessenErlaubt = false;
    // The rest a double click took into the amount field.
    std::optional<zahlungen::GenommenerRest> m_rest;
    // The payment shown as loaded (or last saved): the save writes only what
    // the user changed against it.
    std::optional<zahlungen::Zahlungsstand> m_stand;
    QString m_restText;
};

} // namespace kv
