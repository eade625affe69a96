#pragma once
// The quick address search "Adressen suchen": the user types the first
// letters of a name, street or town; from the second character on the grid
// lists every address whose ticked fields begin with them. For the chosen
// address the window opens its reservation of the month around today (else
// its account overview), a new reservation for it, its account overview or
// the address-management program. Opened modally by the plan, from its menu
// and when the user starts typing into it (the typed character is handed over
// in strSuchwort).
//
//   frmAdrSuchen::Zeigen(QStringLiteral("M"));   // the plan's call
//
// The reads live in addresses/Adresssuche.h; the grid's model reads its hits
// a page at a time (addresses/AdressTrefferModell.h). The reservation editor
// and the account overview are reached through PlanFenster().
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTableView>

namespace kv {

class AdressTrefferModell;

class frmAdrSuchen : public QDialog {
    Q_OBJECT
public:
    explicit frmAdrSuchen(QWidget* parent = nullptr);
    ~frmAdrSuchen() override;

    // Loads the window with the word to start with and shows it modally; a
    // failure while showing it is reported.
    static void Zeigen(const QString& strSuchwort);

    // The word to start with, set by the caller before Form_Load; while the
    // window is open the last search pattern (the word and "*"); emptied
    // when the window closes.
    QString strSuchwort;

    // Opening: the boxes from Prog().Suche, the grid's layout, the start word
    // (which runs the search). A failure is reported.
    void Form_Load();

    QLabel* lblSuchwort = nullptr;
    QLineEdit* txtSuchwort = nullptr;
    QGroupBox* fraFelder = nullptr;
    QCheckBox* chNachname = nullptr;
    QCheckBox* chVorname = nullptr;
    QCheckBox* chStrasse = nullptr;
    QCheckBox* chOrt = nullptr;
    QPushButton* cmdVorgabe = nullptr;
    QTableView* ctrFlexAdresse = nullptr;
    QLineEdit* txtIDadresse = nullptr;
    QPushButton* cmdResOeffnen = nullptr;
    QPushButton* cmdNeueRes = nullptr;
    QPushButton* cmdUebersicht = nullptr;
    QPushButton* cmdVErwaltung = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* sspHilfe = nullptr;

    // The grid's hits (rows below the heading).
    AdressTrefferModell* Treffer() const { return m_treffer; }

public slots:
    void txtSuchwort_Change();
    void ctrFlexAdresse_SelChange();
    void txtIDadresse_Change();
    void cmdResOeffnen_Click();
    void cmdNeueRes_Click();
    void cmdUebersicht_Click();
    void cmdVErwaltung_Click();
    void cmdVorgabe_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void done(int r) override;

private:
    void TrefferlisteAufbauen();
    void KnoepfeAufbauen();
    void FensterAnordnen();
    void HilfetexteSetzen();
    void HandlerVerbinden();
    void AdressenSuchen();
    void ErsteAdresseWaehlen();
    void ReservierungOeffnen(qint32 IDBelegung);
    void AdressuebersichtOeffnen(qint32 IDBelegung);
    void Form_Unload();
    // Column widths: read once per opening, written only when the user
    // changed them since they were last read or written.
    void BreitenSpeichernWennGeaendert();
    void BreitenAnwenden();
    QList<int> aktuelleBreiten() const;
    qint32 gewaehlteAdresse() const;
    void caretAnsEnde();

    AdressTrefferModell* m_treffer = nullptr;
    QList<int> m_breitenBekannt;   // pixel widths as last read or written
    bool m_breitenGelesen = false;
    bool m_entladen = false;
    bool m_caretNachFokus = false;
};

} // namespace kv
