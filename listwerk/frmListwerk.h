#pragma once
// "Übersicht ausdrucken": the start date of the occupancy overview and the
// print button. The print writes "USicht.doc", shows it merged into
// "KVDaten.doc", and ends the program.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class frmListwerk : public QDialog {
    Q_OBJECT
public:
    frmListwerk();

    QLabel* Label1 = nullptr;
    QLineEdit* txtAnfang = nullptr;
    QLineEdit* txtEnde = nullptr;
    QPushButton* cmdDrucken = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    // The rooms the overview lists, set by the print.
    int ZimmerzahlUebersicht = 0;

    // The number of real rooms; 0 after a message when it cannot be read.
    int Zimmeranzahl();
    // Shows "KVDaten.doc" merged with "USicht.doc".
    void WordOeffnen();

public slots:
    void cmdDrucken_Click();
    void cmdAbbrechen_Click();
    void txtAnfang_GotFocus();
    void txtAnfang_KeyPress(int KeyAscii);
    void txtAnfang_LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void Form_Load();
    bool m_pruefe = false;
};

} // namespace kv
