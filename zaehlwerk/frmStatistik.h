#pragma once
// "Beherbergungsstatistik": the monthly accommodation statistics for the
// state statistics office. The user picks a month and a year and prints:
// guests of the month without a country may be given one, then arrivals and
// guest nights per country are written as "zaehlwerk.rtf" and shown merged
// into "landamt.doc".
#include "zaehlwerk/Landesamt.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class frmStatistik : public QDialog {
    Q_OBJECT
public:
    explicit frmStatistik(QWidget* parent = nullptr);

    QLabel* Label1_0 = nullptr;
    QListWidget* lstMonate = nullptr;
    QLabel* Label1_1 = nullptr;
    QListWidget* lstjahr = nullptr;
    QPushButton* cmdDrucken = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QLineEdit* txtAnfang = nullptr;
    QLineEdit* txtEnde = nullptr;

    // The missing-country check over the rows of the month: asks, and writes
    // "Deutschland" or "Ohne Angabe" into the addresses as answered. True
    // when the user chose to revise the data in the main program.
    // abgebrochen: the user kept the guests without a country.
    bool OhneLandTest(db::Database& d, QList<Monatszeile>& zeilen, bool& abgebrochen);

    // The result of the last print.
    QList<LandStatistik> Laenderdaten;

public slots:
    void cmdDrucken_Click();
    void cmdAbbrechen_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void JahreRollen();
    int m_jahrIndex = 0;
};

} // namespace kv
