#pragma once
// "Weitere Einstellungen der HTML-Seiten": the five page colours, the title,
// the dial-up name and the permanent-connection box, the contact e-mail, the
// information pages switch, the logo with its link and the page layout.
// Colour, layout and logo choices act on the program-wide state at once; OK
// writes the row.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class inetWeitereEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit inetWeitereEinstellungen(QWidget* verbindungsdialog);

    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;  // background
    QPushButton* Command4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Picture4 = nullptr;  // text
    QPushButton* Command8 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Picture2 = nullptr;  // free day
    QPushButton* Command5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Picture3 = nullptr;  // occupied day
    QPushButton* Command6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Picture7 = nullptr;  // first and last day
    QPushButton* Command9 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;  // title
    QLabel* Label6 = nullptr;
    QLineEdit* Text2 = nullptr;  // dial-up name
    QCheckBox* Check1 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Text3 = nullptr;  // e-mail
    QCheckBox* Check2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text4 = nullptr;  // logo link
    QLabel* Label8_0 = nullptr;
    QLabel* Label8_1 = nullptr;
    QPushButton* Command10 = nullptr;  // "Au&swahl"
    QPushButton* Command11 = nullptr;  // "&Löschen"
    QLabel* Picture5 = nullptr;
    QLabel* Picture6 = nullptr;
    QLabel* Image1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Einteilig"
    QRadioButton* Option2 = nullptr;  // "Mehrteilig"
    QLabel* Label11 = nullptr;
    QPushButton* Command1 = nullptr;  // "&OK"
    QPushButton* cmdErsteSchritte = nullptr;
    QPushButton* Command3 = nullptr;  // "&Hilfe"
    QPushButton* Command2 = nullptr;  // "&Abbrechen"

    // The colour a swatch shows (red in the low byte).
    static std::uint32_t Farbe(const QLabel* swatch);

public slots:
    // The colour of: the page's background, its text, a free day, an
    // occupied day, a first or last day.
    void Command4_Click();
    void Command8_Click();
    void Command5_Click();
    void Command6_Click();
    void Command9_Click();
    void Option1_Click();
    void Option2_Click();
    void Command10_Click();  // chooses the logo
    void Command11_Click();  // removes the logo
    void Text4_Click();
    void Command1_Click();  // OK: saves and closes
    void Command2_Click();  // cancels
    void Command3_Click();  // help
    void cmdErsteSchritte_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void FarbeWaehlen(QLabel* swatch, QString& variable);
    void KeinLogo();
    std::uint32_t m_dialogfarbe = 0;  // the colour dialog starts from the last choice
};

} // namespace kv
