#pragma once
// The data paths dialog: the user chooses the main database, the central
// (shared) database and the backup file path of this instance, and names the
// instance. Saving relinks every table and stores the paths.
//
// Controls whose names carry an umlaut keep it in their object name
// ("cmdÄndern"); the C++ members and slots spell it "Ae".
#include "platform/db/Database.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kv {

class frmDatenbank : public QDialog {
    Q_OBJECT
public:
    explicit frmDatenbank(QWidget* parent = nullptr);
    ~frmDatenbank() override;

    // The one loaded instance, or nullptr.
    static frmDatenbank* Instanz();
    // Loads the dialog without showing it (its Form_Load runs), or returns
    // the loaded one. A dialog loaded this way is deleted when it closes.
    static frmDatenbank* Laden();
    // Loads the dialog and shows it modally (the start road). True when it
    // was closed by saving the paths.
    static bool ModalZeigen();
    // Loads the dialog and shows it without being modal (the main menu).
    static void Zeigen();
    // Unloads the loaded dialog.
    static void Entladen();

    // The filter of the three choose buttons for the file name F.
    static QString Dateifilter(const QString& F);

    QLabel* lblDatenbankpfad = nullptr;
    QLabel* lbQuelldaten = nullptr;
    QLineEdit* txtDatenbankAktuell = nullptr;
    QToolButton* cmdAendern = nullptr;
    QLabel* lbZentral = nullptr;
    QLineEdit* txtZentrale = nullptr;
    QToolButton* cmdAendernZentral = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtExcelSicherung = nullptr;
    QToolButton* cmdAendernExcel = nullptr;
    QPushButton* cmdName = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QPushButton* cmdEnde = nullptr;
    QToolButton* cmdAbbrechen = nullptr;

public slots:
    void cmdAendern_Click();
    void cmdAendernZentral_Click();
    void cmdAendernExcel_Click();
    void cmdName_Click();
    void cmdSchliessen_Click();
    void cmdEnde_Click();
    void cmdAbbrechen_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void done(int r) override;
    void reject() override;

private:
    void Form_Load();
    void Form_Unload();
    // A chosen main or central file: refused when it is the link database
    // or fails its probe (a file that is there but does not open or cannot
    // be written is named with the cause).
    void dateiUebernehmen(const QString& Datei, QLineEdit* Feld, db::OpenStatus (*Probe)(const QString&));
    QString startordner() const;
    // Writes the name chosen with "Namen für diese Anwendung vergeben" into
    // the settings table once the links lead there.
    void NamenSchreiben();

    QString m_letzteDatei;
    QString m_neuerName;  // chosen, not yet written
    bool m_entladen = false;
    bool m_hauptfensterDanach = false;
};

} // namespace kv
