#pragma once
// The reservation numbering dialog "Einstellungen" of the reservation editor:
// prefix, date part and whether free reservation numbers are given again,
// with a live example. One change flag; only the close button asks about
// unsaved changes, the window's close box closes without saving.
#include "settings/Nummernfenster.h"
#include "settings/Speichern.h"

#include <QDialog>
#include <QTabWidget>

namespace kv {

class Hilfezeile;

class frmBeNummer : public QDialog {
    Q_OBJECT
public:
    explicit frmBeNummer(QWidget* parent = nullptr);

    // Shows the dialog modally (the reservation editor's menu item).
    static void Zeigen();

    QTabWidget* SSTab1 = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QLabel* lbHilfe = nullptr;
    Nummernfelder Nummer;
    QLineEdit*& txtVor = Nummer.txtVor;
    QLineEdit*& txtBeNummer = Nummer.txtZaehler;
    QComboBox*& cboDatum = Nummer.cboDatum;
    QLineEdit*& txtBeNummerBeispiel = Nummer.txtBeispiel;
    QPushButton*& cmdSpeichern = Nummer.cmdSpeichern;

    bool NummernGeaendert = false;
    // The numbering row as the dialog loaded it (or last saved it).
    Zeilengezeigt m_nummernstand;

public slots:
    void cmdSpeichern_Click();
    void cmdSchliessen_Click();
    void BeispielNummerZeigen();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Form_Load();
    bool Speichern();

    Hilfezeile* m_hilfe = nullptr;
};

} // namespace kv
