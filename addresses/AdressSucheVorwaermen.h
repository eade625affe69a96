#pragma once
// Reads what the first quick search after the start needs of the working
// database once, in idle time, so that it finds those pages decrypted in
// the connection's cache and answers about as fast as every later one:
// the start of the last-name order with its rows (as far as a search walks
// it, AdressSucheWeglaenge) and the indexes of first name, street and town
// (their ranges are counted and read). Without it the first keystroke of a
// search reads and decrypts thousands of pages of a large address file.
// The whole address table is not read: on a large file it would fill the
// cache and push out the plan's pages.
//
// The reads run in short steps (a few hundred entries each) from the event
// loop, the first shortly after the main window's first paint (they never
// stand between the start and the painted plan); any
// key, click or wheel of the user puts the next step off again, so a step
// never stands in the way of typing. No step keeps a read open between two
// events (another workstation's commit never waits for it). A failure, a
// new working database or the end of the reads ends them; they are only
// ahead reads, nothing depends on them.
//
//   AdressSucheVorwaermenStarten(hauptfenster);   // once, when it is shown
#include "addresses/Adresssuche.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace kv {

namespace db {
class Database;
}

class AdressSucheVorwaermer : public QObject {
    Q_OBJECT
public:
    // Pause before the first step, counted from the main window's first
    // paint (a step is short, events are served between steps).
    static constexpr int AnfangMs = 100;
    // The first step at the latest this long after the start, should the
    // window never be painted (minimised).
    static constexpr int SpaetestensMs = 3000;
    // Pause after every input of the user and while a dialog is in front.
    static constexpr int RuheMs = 700;
    // Addresses in name order per step, each with its row (about a
    // millisecond on a large file).
    static constexpr int ZeilenJeSchritt = 60;
    // Entries of a field's index per step (they are small).
    static constexpr int EintraegeJeSchritt = 1000;

    explicit AdressSucheVorwaermer(QObject* parent = nullptr);
    ~AdressSucheVorwaermer() override;

    // Starts (again) from the beginning, the first step AnfangMs after the
    // first paint of fenster (after AnfangMs without one).
    void Starten(QWidget* fenster = nullptr);
    // True while the reads wait for the window's first paint.
    bool WartetAufBild() const { return !m_fenster.isNull(); }
    // True while steps are left.
    bool Laeuft() const { return m_schritt != Schritt::Fertig; }
    // One step now (tests): false when none was left.
    bool Weiter();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    enum class Schritt { Namen, Felder, Fertig };
    void Takt();
    void Beenden();

    QTimer m_takt;
    Schritt m_schritt = Schritt::Fertig;
    int m_rest = -1;   // entries of the name order still to read, -1 not yet known
    int m_feld = 1;
    Indexstelle m_stelle;
    const db::Database* m_db = nullptr;
    bool m_horcht = false;   // the event filter is installed
    QPointer<QWidget> m_fenster;  // its first paint is awaited
};

// The program's one reader, started (again) when the main window is up;
// its first step follows the window's first paint.
void AdressSucheVorwaermenStarten(QWidget* hauptfenster = nullptr);

} // namespace kv
