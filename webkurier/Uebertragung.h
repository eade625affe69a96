#pragma once
// The upload of the written pages: the password prompt `inetPasswort`, the
// progress dialog `Form3`, `Wait`, and `Hochladen`, which sends every file of
// the layout's folder to the FTP server and publishes them whole: each file
// goes up under its name + ".neu" first, and only when all have arrived do
// they take their names, each live page renamed aside to name + ".alt" just
// before its new version takes its place (no page is deleted before its
// replacement stands). A failure, a cancel or an end of the program before
// the renames leaves the site as it was; a failure during the renames puts
// the old pages back, and where the server no longer lets it (connection
// gone) the message says which pages are new, old or aside. The old
// versions and the temporary files are removed; what an interrupted run left
// aside is put back or removed by the next one.
#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The times of the upload; tests shorten them.
struct Uebertragungszeiten {
    int verbindenMs = 30000;   // connecting
    int antwortMs = 30000;     // each reply of the server, and a stalled transfer
    int warteSekunden = 3;     // the wait for the server's answer after a failure
};
Uebertragungszeiten& UebertragungsZeiten();

// Waits `Wert` seconds on a monotonic clock, letting the windows paint;
// returns the seconds waited.
int Wait(int Wert);

// "Passwort Eingabe": asks the FTP password for this run of the program.
class inetPasswort : public QDialog {
    Q_OBJECT
public:
    explicit inetPasswort(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;  // the user name
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&OK"
    QPushButton* Command2 = nullptr;  // "&Abbrechen"
    QPushButton* Command3 = nullptr;  // "&Hilfe"

public slots:
    void Command1_Click();  // takes the typed password
    void Command2_Click();  // cancels the upload
    void Command3_Click();  // help

protected:
    void reject() override;
};

// Form3: the upload's progress dialog ("Übertragung..."): the file being
// sent and the state.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;  // "Datei:"
    QLabel* Label2 = nullptr;  // the status text
    QPushButton* Command1 = nullptr;  // "&Abbrechen"

    void Status(const QString& text);
    // Every status text shown, in order (kept for the program's tests).
    QStringList verlauf;

public slots:
    void Command1_Click();  // cancels the upload after the current file

protected:
    void reject() override;
};

// The result of an upload.
enum class Hochladeergebnis { Gesendet, NichtsZuSenden, Abgebrochen, Fehler, ProgrammEnde };

// Sends the files of the layout's folder (Part of the publish run after the
// pages are written). Shows Form3 while it works; a failure ends with the
// wait and the message naming the server's reply.
Hochladeergebnis Hochladen(QWidget* hauptfenster, QStringList* statusverlauf = nullptr);

// Ends a running upload at once (the main window closes): nothing is
// renamed.
void UploadBeenden();

// Called after each file sent ("gesendet", n) and each file renamed
// ("umbenannt", n), n counting from 1; tests stop the upload there.
std::function<void(const char* schritt, int n)>& UploadHaken();

} // namespace kv
