#pragma once
// The window of Tabwandel, "Update der Datenbank Version 3.6": the Word
// check box, the start, print and close buttons, the progress log and the
// "Datei" menu. The run itself is UpdateLauf (Updatelauf.h); the window
// only starts it, shows its log and handles its events between the steps.
#include "tabwandel/Tabwandel.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QRect>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kv::tabwandel {

class clsTabFelder;

class frmHaupt : public QMainWindow {
    Q_OBJECT
public:
    frmHaupt();
    ~frmHaupt() override;

    QCheckBox* chWord = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSchliessen = nullptr;
    QPlainTextEdit* txtFortschritt = nullptr;
    QMenu* mnuDatei = nullptr;
    QAction* mnuReservierungen = nullptr;
    QAction* mnuTeilung = nullptr;
    QAction* mnuEnde = nullptr;

    // The command words: "Install" and "KeinWord" start the run at once.
    void Form_Load();
    // The run's schema operations (one instance for the whole program).
    clsTabFelder& TabFelder();
    // True while a run is under way.
    // True once the program was ended (the run's end for "Install", or the
    // window closed mid-run).
    bool beendet() const { return m_beendet; }

public slots:
    void cmdStart_Click();
    void cmdPrint_Click();
    void cmdSchliessen_Click();
    void mnuEnde_Click();
    void mnuReservierungen_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void logZeigen(const QString& text);

    std::unique_ptr<clsTabFelder> m_tabFelder;
    bool m_laeuft = false;
    bool m_schliessen = false;
    bool m_beendet = false;
    qsizetype m_gezeigt = 0;
    // Since the window last handled its events during a run.
    QElapsedTimer m_ereignisse;
    static constexpr qint64 kEreignisabstandMs = 100;
};

// Where the window opens on a screen whose free area (without panels) is
// `frei`: its size, cut to what fits with room for the window's frame and
// title bar, centred in that area.
QRect Fensterplatz(QSize groesse, const QRect& frei);

// The start: reads the command line; "Unzulässiger Dateiname" (captioned
// with the program's file name) and nothing else for a refused instance;
// otherwise the instance's paths, the window shown and its command words.
// Returns the window, or nothing when the program is to end.
std::unique_ptr<frmHaupt> TabwandelStarten(const QString& befehlszeile);

} // namespace kv::tabwandel
