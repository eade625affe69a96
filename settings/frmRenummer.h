#pragma once
// The document settings dialog "Einstellungen" of the invoice editor: how
// offers, confirmations and invoices are numbered (tab 0), the payment terms
// (tab 1), the words printed for nights (tab 2) and the print options of
// each document kind (tabs 3 to 5). Tabs 0 to 2 keep a change flag each and
// ask "Änderungen speichern?" when they are left and when the dialog closes;
// the print-option boxes store at once. Every save goes into its settings
// row and the program-wide values together, so the next document uses it.
#include "settings/Nummernfenster.h"
#include "settings/Speichern.h"

#include <QCheckBox>
#include <QDialog>
#include <QMap>
#include <QTabWidget>

namespace kv {

class Hilfezeile;
struct RechnungsEinstellungen;

class frmRenummer : public QDialog {
    Q_OBJECT
public:
    explicit frmRenummer(QWidget* parent = nullptr);

    // Shows the dialog modally (the invoice editor's menu item).
    static void Zeigen();

    QTabWidget* SSTab1 = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QLabel* lbHilfe = nullptr;

    // Tab 0.
    Nummernfelder Nummer;
    QLineEdit*& txtVor = Nummer.txtVor;
    QLineEdit*& txtRenummer = Nummer.txtZaehler;
    QComboBox*& cboDatum = Nummer.cboDatum;
    QLineEdit*& txtRenummerBeispiel = Nummer.txtBeispiel;
    QPushButton*& cmdSpeichern = Nummer.cmdSpeichern;

    // Tab 1.
    QLineEdit* txtZahlungszielAllgvR = nullptr;
    QLineEdit* txtZahlungszielSkonto = nullptr;
    QLineEdit* txtAnzahlungvR = nullptr;
    QLineEdit* txtAnzProzentvR = nullptr;
    QLineEdit* txtZahlungszielAllgnR = nullptr;
    QLineEdit* txtAnzahlungnR = nullptr;
    QLineEdit* txtAnzProzentnR = nullptr;
    QPushButton* cmdZahlspeichern = nullptr;

    // Tab 2.
    QLineEdit* txtTextFuerUebernachtung = nullptr;    // objectName "txtTextFürÜbernachtung"
    QLineEdit* txtTextFuerUebernachtungMZ = nullptr;  // objectName "txtTextFürÜbernachtungMZ"
    QPushButton* Command3 = nullptr;

    // Tabs 3 to 5: the 32 print-option boxes by their settings key
    // ("MitGästezahlA"), and the deposit default of tab 5.
    QMap<QString, QCheckBox*> Druckoptionen;
    QCheckBox* chZahlungsziele = nullptr;

    // Form state.
    bool NummernGeaendert = false;
    // The numbering row as the dialog loaded it (or last saved it).
    Zeilengezeigt m_nummernstand;
    // The payment terms row as the dialog loaded it (or last saved it).
    Zeilengezeigt m_zahlungsstand;
    // The night-word rows as the dialog loaded them (or last saved them).
    Zeilengezeigt m_nachtwortEine, m_nachtwortMehrere;
    bool ZahlungszieleGeaendert = false;
    bool VorgabenGeaendert = false;
    bool WirdGeladen = false;

    // The close question; true when the dialog may close.
    bool Form_QueryUnload();

public slots:
    void cmdSpeichern_Click();
    void cmdZahlspeichern_Click();
    void Command3_Click();
    void chZahlungsziele_Click();
    void cmdSchliessen_Click();
    // The tab `PreviousTab` was left.
    void SSTab1_Click(int PreviousTab);
    void BeispielNummerZeigen();

protected:
    void closeEvent(QCloseEvent* ev) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Form_Load();
    void ZahlungszieleAufbauen(QWidget* seite);
    void VorgabenAufbauen(QWidget* seite);
    void DruckoptionenAufbauen(QWidget* seite, const QString& art);
    void ZahlungsfelderLaden();
    // The seven payment-term fields as the settings hold them.
    void ZahlungszieleZeigen(const RechnungsEinstellungen& r);
    void DruckoptionenLaden();
    void Druckoption_Click(const QString& art, const QString& option, QCheckBox* box);
    // The saves; false when one failed (its message has been shown).
    bool NummernSpeichern();
    bool ZahlungszieleSpeichernAusfuehren();
    bool VorgabenSpeichern();
    // The change flag and the save of tab 0, 1 or 2.
    Nummernaenderung Teil(int Tab);

    Hilfezeile* m_hilfe = nullptr;
    int m_tab = 0;
    QList<QLineEdit*> m_zahlfelder;
};

} // namespace kv
