// Moving a room over the whole history as the settings dialog moves it: the
// first room to the last position and back again (every stay of every room
// changes its room), timed whole; beside it the bare UPDATE of the same
// stays' rooms in one committed transaction, the floor of any move; and the
// longest time another connection waited for the write lock of Zentral.mdb
// during one move (what another workstation's save waits for, at most 10 s
// before it fails).
#include "bench/Bench.h"
#include "common/Programm.h"
#include "platform/db/Database.h"
#include "settings/Zimmerverschiebung.h"

#include <QDir>
#include <QElapsedTimer>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace kv::bench {

using namespace kv::db;

namespace {

// Timed moves after an untimed one, each one way (the next one back).
constexpr int kMoveRuns = 5;

double msSeit(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Another workstation's writer: its own connection to Zentral.mdb takes the
// file's write lock (BEGIN IMMEDIATE) and lets it go again every 2 ms, and
// keeps the longest time it waited for it.
class Sperrprobe {
public:
    explicit Sperrprobe(const QString& zentral)
    {
        const QByteArray pw = databasePassword().toUtf8();
        if (sqlite3_open_v2(QFile::encodeName(zentral).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_key(m_db, pw.constData(), int(pw.size())) != SQLITE_OK
            || sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(m_db);
            throw std::runtime_error("room move: the probe connection did not open");
        }
        // Waits as long as the lock is held, in steps of 1 ms, for at most a minute.
        sqlite3_busy_handler(
            m_db,
            [](void*, int n) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return n < 60000 ? 1 : 0;
            },
            nullptr);
    }
    ~Sperrprobe()
    {
        m_laeuft = false;
        if (m_thread.joinable())
            m_thread.join();
        sqlite3_close_v2(m_db);
    }
    void starten()
    {
        m_laeuft = true;
        m_laengste = 0;
        m_fehler.clear();
        m_thread = std::thread([this] {
            while (m_laeuft) {
                QElapsedTimer t;
                t.start();
                // The engine may also answer busy without its busy handler
                // (while the mover's commit holds the file): tried again.
                int rc = SQLITE_BUSY;
                while ((rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) == SQLITE_BUSY
                       && t.elapsed() < 60000)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (rc == SQLITE_OK) {
                    m_laengste = std::max(m_laengste.load(), msSeit(t));
                    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
                } else if (m_fehler.empty()) {
                    m_fehler = std::to_string(rc) + " " + std::to_string(sqlite3_extended_errcode(m_db)) + " "
                               + sqlite3_errmsg(m_db);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    // The longest wait since starten(), ms.
    double stoppen()
    {
        m_laeuft = false;
        if (m_thread.joinable())
            m_thread.join();
        if (!m_fehler.empty())
            throw std::runtime_error("room move: the probe did not get the lock: " + m_fehler);
        return m_laengste;
    }

private:
    sqlite3* m_db = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_laeuft{false};
    std::string m_fehler;  // the first failure's message, written by the thread
    std::atomic<double> m_laengste{0};
};

QList<Figure> roomMoveFigures(const QString& dir)
{
    Programmzustand& P = Prog();
    P = Programmzustand{};
    const DatabasePtr db = programState(dir);
    roomsAndKinds();
    // The program's working connection logs the rows it changes for the
    // plan (which turns the log on at its first drawing): so does this one.
    db->changeMark();
    const int letzte = P.AnzahlZimmer;
    const qint64 aufenthalte =
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Zimmernummer BETWEEN 1 AND ?"), {letzte})
            .toLongLong();
    auto ersterName = [&] {
        return db->scalar(QStringLiteral("SELECT NeueNummer FROM tbZimmernummern WHERE Zimmernummer = 1")).toString();
    };
    const QString erster = ersterName();

    Figure verschieben{QStringLiteral("room move: room 1 to position %1 or back, %2 stays moved, through the "
                                      "settings' move")
                           .arg(letzte)
                           .arg(aufenthalte),
                       {}};
    Figure update{QStringLiteral("room move, bare UPDATE: one UPDATE of the same stays' rooms, committed"), {}};
    Figure halten{QStringLiteral("room move, hold: longest wait of another connection for Zentral.mdb's write "
                                 "lock during one move"),
                  {}};
    Sperrprobe probe(QDir(dir).filePath(QStringLiteral("Zentral.mdb")));
    bool hin = true;
    try {
        for (int lauf = 0; lauf <= kMoveRuns; ++lauf) {
            const int von = hin ? 1 : letzte;
            const int nach = hin ? letzte : 1;
            probe.starten();
            QElapsedTimer t;
            t.start();
            ZimmerVerschiebenSchreiben(*db, von, nach, letzte);
            const double zeit = msSeit(t);
            const double gewartet = probe.stoppen();
            // The floor: the same stays take their rooms of before in one
            // statement ...
            const bool vorn = nach < von;
            QElapsedTimer u;
            u.start();
            {
                Transaction tr(*db);
                db->execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = CASE WHEN Zimmernummer = ? THEN ? "
                                           "ELSE Zimmernummer + ? END WHERE Zimmernummer BETWEEN 1 AND ?"),
                            {nach, von, vorn ? -1 : 1, letzte});
                tr.commit();
            }
            const double boden = msSeit(u);
            // ... and back, untimed, so that rooms and stays agree again.
            {
                Transaction tr(*db);
                db->execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = CASE WHEN Zimmernummer = ? THEN ? "
                                           "ELSE Zimmernummer + ? END WHERE Zimmernummer BETWEEN 1 AND ?"),
                            {von, nach, vorn ? 1 : -1, letzte});
                tr.commit();
            }
            hin = !hin;
            if (lauf == 0)
                continue;
            verschieben.ms << zeit;
            halten.ms << gewartet;
            update.ms << boden;
        }
    } catch (...) {
        if (ersterName() != erster)
            ZimmerVerschiebenSchreiben(*db, letzte, 1, letzte);
        throw;
    }
    if (ersterName() != erster)
        ZimmerVerschiebenSchreiben(*db, letzte, 1, letzte);
    if (ersterName() != erster)
        throw std::runtime_error("room move: the first room did not come back");
    std::fprintf(stderr, "room move (%d years): %lld stays of %d rooms\n", setYears(), aufenthalte, letzte);
    Workspace::instance().closeAll();
    P = Programmzustand{};
    return {verschieben, update, halten};
}

const int registriertRoomMove = registerFigures("roommove", &roomMoveFigures, true, true);

} // namespace

} // namespace kv::bench
