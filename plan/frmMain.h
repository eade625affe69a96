#pragma once
// The main window of the program. Its loading sets HauptfensterGeladen,
// shows it and unloads the wait form; its unloading ends the program unless
// it is unloaded only to be loaded again (HauptfensterNeuLaden).
#include <QMainWindow>

namespace kv {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Loads the window (Form_Load runs) unless it is loaded already.
    static void Laden();
    // Unloads the loaded window (Form_Unload runs).
    static void Entladen();
    static frmMain* Instanz();
    // Caption of the loaded window: the title followed by the version.
    static void TitelSetzen(const QString& Titel);

    ~frmMain() override;

protected:
    void closeEvent(QCloseEvent* ev) override;

private slots:
    void Form_Load();
    void Form_Unload();

private:
    frmMain();
    bool m_entladen = false;
};

} // namespace kv
