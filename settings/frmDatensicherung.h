#pragma once
// The backup and restore dialog "Datensicherung": the backup root and how
// many database backups to keep (tab 0, with the three backup commands), the
// existing backups newest first with their files (tab 1, with deleting a
// backup folder and the restore buttons).
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace kv {

class Hilfezeile;

class frmDatensicherung : public QDialog {
    Q_OBJECT
public:
    explicit frmDatensicherung(QWidget* parent = nullptr);

    // Shows the dialog modally (the main window's menu item); afterwards
    // Prog().ProgNeuStarten tells whether the main window must be rebuilt.
    static void Zeigen();

    // Reads the backups under the root and fills the list, newest first.
    void VerzeichnisEinFuellen(const QString& Sicherpfad);

    QLabel* lbHilfe = nullptr;
    QLineEdit* txtExcelSicherung = nullptr;
    QToolButton* cmdAendernExcel = nullptr;   // objectName "cmdÄndernExcel"
    QToolButton* cmdAbbrechen = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* cmdDBSicherung = nullptr;
    QPushButton* cmdWordSicherung = nullptr;
    QPushButton* cmdKomplett = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QLineEdit* txtAnzDSVorhanden = nullptr;
    QLineEdit* txtAnzDS = nullptr;
    QPushButton* cmdAnzSpeichern = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* lstFile = nullptr;
    QLineEdit* txtAuswahl = nullptr;
    QPushButton* cmdLoeschen = nullptr;
    QGroupBox* fraDB = nullptr;
    QRadioButton* opDB[2] = {nullptr, nullptr};
    QPushButton* cmdRueckSichern = nullptr;
    QPushButton* cmdEinzWord = nullptr;
    QLineEdit* txtDatum = nullptr;            // hidden
    // What the dialog is waiting for (the update program); hidden otherwise.
    QLabel* lblStatus = nullptr;
    QMenuBar* Menueleiste = nullptr;
    QAction* mnuEnde = nullptr;

    bool PfadGeaendert = false;
    bool AnzahlGeaendert = false;
    // The folder lstFile shows.
    QString lstFilePfad;

public slots:
    void cmdAendernExcel_Click();
    void cmdSchliessen_Click();
    void cmdDBSicherung_Click();
    void cmdWordSicherung_Click();
    void cmdKomplett_Click();
    void cmdAnzSpeichern_Click();
    void cmdLoeschen_Click();
    void cmdRueckSichern_Click();
    void cmdEinzWord_Click();
    void List1_Click();
    void SSTab1_Click();
    // Leaving the number field; false when it keeps the focus.
    bool txtAnzDS_Validate();

protected:
    void closeEvent(QCloseEvent* ev) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void SichernSeiteAufbauen();
    void WiederherstellenSeiteAufbauen();
    void FensterAnordnen(QLabel* lbPfad);
    void HandlerVerbinden();
    void HilfetexteSetzen();
    void Form_Load();
    bool PfadSpeichernFragen();
    // Checks the typed root first and stores only a folder that works
    // (the field then shows it as stored); false after naming a refused one.
    bool PfadSpeichern();
    void AnzSicherungSpeichern();
    bool SchliessenErlaubt();
    void DateilisteZeigen(const QString& ordner);
    // The backup of the current state before a restore: "True", "False",
    // "Zugriff", or empty after an unexpected error.
    QString SicherungVorWiederherstellung(const QString& art);
    // After a failed backup before a restore: whether to go on (the
    // messages of a denied access and the question after a failure).
    bool TrotzFehlerFortsetzen(const QString& ergebnis);
    void DatenbankupdateAbwarten();

    Hilfezeile* m_hilfe = nullptr;
    bool m_pruefungLaeuft = false;
    bool m_updateLaeuft = false;
};

} // namespace kv
