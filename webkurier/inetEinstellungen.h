#pragma once
// "Einstellungen für die Internetverbindung": the FTP connection (server,
// user, password and whether it is kept, target folder), the page file, the
// published period and the number of rooms shown. OK checks and writes them
// into the settings row and the program-wide state; "&Weitere Einstellungen"
// opens the page design dialog.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class inetEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit inetEinstellungen(QWidget* hauptfenster);

    QLabel* inetLabel2 = nullptr;
    QLineEdit* inetText2 = nullptr;  // server
    QLabel* Label2 = nullptr;
    QLineEdit* inetText3 = nullptr;  // user
    QLabel* Label1 = nullptr;
    QLineEdit* inetText4 = nullptr;  // password
    QLabel* Label4 = nullptr;
    QRadioButton* inetOption1 = nullptr;  // "Ja"
    QRadioButton* inetOption2 = nullptr;  // "Nein"
    QLabel* Label3 = nullptr;
    QLineEdit* inetText5 = nullptr;  // target folder
    QLabel* inetLabel1_0 = nullptr;
    QLineEdit* inetText1 = nullptr;  // page file
    QPushButton* Command1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* inetText7 = nullptr;  // first day
    QLabel* Label6 = nullptr;
    QLineEdit* inetText8 = nullptr;  // last day
    QLabel* inetLabel1_1 = nullptr;
    QLineEdit* txtWievielZimmer = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* HilfeButton = nullptr;
    QPushButton* cmdErsteSchritte = nullptr;
    QPushButton* CancelButton = nullptr;

    static const QString& Platzhalter();      // "Bitte hier etwas eintragen."
    static const QString& DateiPlatzhalter(); // "Bitte einen Dateinamen auswählen."

public slots:
    void Command1_Click();  // "Durchsuchen": chooses the page file
    void inetText7_LostFocus();
    void inetText8_LostFocus();
    void txtWievielZimmer_Change();
    void txtWievielZimmer_LostFocus();
    void OKButton_Click();
    void CancelButton_Click();
    void Command2_Click();  // opens "Weitere Einstellungen"
    void HilfeButton_Click();
    void cmdErsteSchritte_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void DatumVerlassen(QLineEdit* feld, int vorgabeTage);
    QWidget* m_hauptfenster = nullptr;
};

} // namespace kv
