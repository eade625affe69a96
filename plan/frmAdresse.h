#pragma once
// The about box: which program and version runs, where it is installed, and
// how to reach the vendor. Shown without waiting from the last item of the
// main window's "&Info" menu.
#include <QDialog>

class QLabel;
class QPushButton;

namespace kv {

class frmAdresse : public QDialog {
    Q_OBJECT
public:
    // Shows the one about box (not modal), loading it when it is not open;
    // returns it.
    static frmAdresse* Zeigen(QWidget* Besitzer = nullptr);

    QLabel* Label1 = nullptr;      // version
    QLabel* lbPfad = nullptr;      // program folder
    QLabel* lbInternet = nullptr;  // the vendor's web page
    QPushButton* cmdSchliessen = nullptr;

    // The vendor's web address the link opens.
    static QString Internetadresse();

public slots:
    void cmdSchliessen_Click();
    void lbInternet_Click();

private:
    explicit frmAdresse(QWidget* Besitzer);
    void Form_Load();
};

} // namespace kv
