#pragma once
// "Assistent für Informationsdateien-Erstellung": per apartment a title, a
// picture, a description and two colours, or instead a link; saving writes
// the row of `inetApp` and writes or removes the apartment's page in both
// layout folders.
#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kv {

// Form2: the editor of the apartments' information pages.
class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    QLabel* lbZimmer = nullptr;
    QComboBox* Combo1 = nullptr;  // by number
    QComboBox* Combo2 = nullptr;  // by name
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;   // title
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;   // link
    QLabel* Label3 = nullptr;
    QPlainTextEdit* RichTextBox1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command4 = nullptr;  // "aus&wählen"
    QPushButton* Command2 = nullptr;  // "L&öschen"
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;         // background swatch
    QPushButton* Command6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;         // text swatch
    QPushButton* Command7 = nullptr;
    QPushButton* cmdSpeichern = nullptr;
    QPushButton* cmdLoeschen = nullptr;
    QPushButton* Command5 = nullptr;  // "&OK"
    QPushButton* Command1 = nullptr;  // "&Abbrechen"
    QPushButton* Command3 = nullptr;  // "&Hilfe"

    QString inetinfoseite;
    int AppNr = 0;
    bool BildVorhanden = false;
    QString BildName, BildPfad;
    std::uint32_t FarbeHintergrund = 0, FarbeText = 0;
    bool Geaendert = false;
    bool WirdGeloescht = false;

    void speichern();

public slots:
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Command4_Click();  // chooses the picture
    void Command2_Click();  // removes the picture
    void Command6_Click();  // chooses the background colour
    void Command7_Click();  // chooses the text colour
    void cmdSpeichern_Click();
    void cmdLoeschen_Click();
    void Command5_Click();  // OK: saves and closes
    void Command1_Click();  // cancels
    void Command3_Click();  // help

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Laden();
    void Fett();
    bool m_fuellen = false;
    std::uint32_t m_dialogfarbe = 0;
};

} // namespace kv
