#pragma once
// The menu of Zaehlwerk: three buttons opening the statistics windows and
// the close button. Loading it runs the fix-up of the reservations.
#include <QDialog>

class QPushButton;

namespace kv {

class frmStart : public QDialog {
    Q_OBJECT
public:
    frmStart();

    QPushButton* cmdBeherbergung = nullptr;
    QPushButton* cmdAnderes = nullptr;
    QPushButton* cmdRechnungen = nullptr;
    QPushButton* cmdSchliessen = nullptr;

public slots:
    void cmdBeherbergung_Click();
    void cmdAnderes_Click();
    void cmdRechnungen_Click();
    void cmdSchliessen_Click();

protected:
    // Esc presses the close button.
    void reject() override;

private:
    void Form_Load();
    void BelegungsdatenErgaenzen();
};

} // namespace kv
