// A backup while another workstation saves, on each set: the longest lock
// wait and the longest whole time of the second workstation's saves during
// one backup (and the whole time without one), the backup's own wall
// time (copies, their checks, the list of the set) and the longest time it
// held a file's lock, and beside it SQLite's bare online backup of the same
// three files.
#include "bench/Bench.h"
#include "common/Datensicherung.h"
#include "common/Programm.h"
#include "platform/Settings.h"
#include "platform/db/Backup.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kBackupHoldRuns = 5;
// The second workstation saves, waits this long, and saves again.
constexpr int kPauseMs = 20;

const QStringList kFiles{QStringLiteral("Kalvora.mdb"), QStringLiteral("Zentral.mdb"), QStringLiteral("Beispiel.mdb")};

void setting(const QString& name, const QString& value)
{
    SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), name, value);
}

// The bare online backup of one file: keyed once, all pages in one step.
void onlineBackup(const QString& source, const QString& target)
{
    const QByteArray pw = databasePassword().toUtf8();
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_key(from, pw.constData(), int(pw.size()));
    sqlite3_key(to, pw.constData(), int(pw.size()));
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    if (b)
        sqlite3_backup_finish(b);
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("the online backup failed");
}

// One stay the second workstation moves back and forth.
qint64 oneStay(const QString& dir)
{
    DatabasePtr central = Workspace::instance().openDatabase(QDir(dir).filePath(QStringLiteral("Zentral.mdb")),
                                                             databasePassword());
    const qint64 id = central->scalar(QStringLiteral("SELECT max(ID) FROM tblBelegung")).toLongLong();
    Workspace::instance().close(QDir(dir).filePath(QStringLiteral("Zentral.mdb")));
    return id;
}

QList<Figure> backupFigures(const QString& set)
{
    QTemporaryDir root(QDir(set).filePath(QStringLiteral("backup-XXXXXX")));
    if (!root.isValid())
        throw std::runtime_error("no folder for the backups");

    // The program's settings and folder point at the set; the backups go
    // into the temporary root.
    const QByteArray oldHome = qgetenv("KALVORA_HOME");
    qputenv("KALVORA_HOME", QFile::encodeName(set));
    Prog() = Programmzustand{};
    setting(Prog().SchluesselPfad, QDir(set).filePath(QStringLiteral("Kalvora.mdb")));
    setting(Prog().SchluesselZentral, QDir(set).filePath(QStringLiteral("Zentral.mdb")));
    setting(Prog().SchluesselSicherung, root.path() + QStringLiteral("/Kalvora.mdb"));
    Sicherungsdienste() = Sicherungsumgebung{};
    Sicherungsdienste().Archivar = [] { return QString(); };
    const qint64 id = oneStay(set);

    Figure held{QStringLiteral("save held by a backup: longest lock wait of a second workstation's save (one "
                               "save every %1 ms) during one backup")
                    .arg(kPauseMs),
                {}};
    Figure during{QStringLiteral("save during a backup: longest whole time of the same saves (lock wait, writing "
                                 "and syncing) during one backup"),
                  {}};
    Figure wall{QStringLiteral("backup: copies of the three files, their checks and the list of the set"), {}};
    Figure hold{QStringLiteral("backup's hold: the longest time one backup held a file's shared lock (a save "
                               "waits at most that long for it)"),
                {}};
    Figure online{QStringLiteral("online backup: SQLite's bare online backup of the same three files"), {}};
    Figure alone{QStringLiteral("save without a backup: longest whole time of the same saves for as long as a "
                                "backup took"),
                 {}};
    int saves = 0;
    // The longest lock wait and the longest whole time of a save, ms.
    struct Longest {
        double wait = 0;
        double whole = 0;
    };
    // The second workstation saves while work() runs; returns the longest
    // lock wait and the longest whole time of its saves. The whole time
    // also holds the writing and syncing of the save, which on a busy
    // machine varies far more than any wait for the backup; the lock wait is
    // what the backup itself costs the save.
    const auto whileSaving = [&](const std::function<void()>& work) {
        std::atomic<bool> backingUp{true};
        std::atomic<bool> ready{false};
        Longest longest;
        int count = 0;
        std::thread second([&] {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("workstation"), set});
            if (!p.waitForStarted(10000))
                return;
            // The save's whole time and its lock wait (the answer "ok <us>"), ms.
            const auto save = [&]() -> std::optional<Longest> {
                QElapsedTimer t;
                t.start();
                p.write(QByteArray::number(id) + '\n');
                while (!p.canReadLine())
                    if (!p.waitForReadyRead(60000))
                        return std::nullopt;
                const QByteArray answer = p.readLine().trimmed();
                const double whole = double(t.nsecsElapsed()) / 1e6;
                return Longest{answer.mid(3).toDouble() / 1e3, whole};
            };
            save();  // opened and keyed; the stay back below
            save();
            ready = true;
            while (backingUp) {
                const std::optional<Longest> ms = save();
                if (!ms)
                    break;
                longest.wait = std::max(longest.wait, ms->wait);
                longest.whole = std::max(longest.whole, ms->whole);
                ++count;
                std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
            }
            if (count % 2)
                save();  // the stay back to its length
            p.write("0\n");
            p.closeWriteChannel();
            p.waitForFinished(10000);
        });
        while (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        work();
        backingUp = false;
        second.join();
        saves += count;
        return longest;
    };
    for (int run = 0; run < kBackupHoldRuns; ++run) {
        QString folder;
        double ms = 0;
        const Longest saving = whileSaving([&] {
            takeLongestBackupHoldNs();
            QElapsedTimer t;
            t.start();
            folder = DatenSichern(QStringLiteral("Datenbank"), true);
            ms = double(t.nsecsElapsed()) / 1e6;
            hold.ms << double(takeLongestBackupHoldNs()) / 1e6;
        });
        held.ms << saving.wait;
        during.ms << saving.whole;
        if (folder.isEmpty() || !folder.endsWith(u'/'))
            throw std::runtime_error("the backup failed");
        wall.ms << ms;
        QDir(folder).removeRecursively();
        alone.ms << whileSaving([&] { std::this_thread::sleep_for(std::chrono::milliseconds(qint64(ms))); }).whole;

        const QString bare = root.path() + QStringLiteral("/online");
        QDir().mkpath(bare);
        QElapsedTimer t;
        t.start();
        for (const QString& f : kFiles)
            onlineBackup(QDir(set).filePath(f), bare + u'/' + f);
        online.ms << double(t.nsecsElapsed()) / 1e6;
        QDir(bare).removeRecursively();
    }
    std::fprintf(stderr, "backup (%d years): %d saves of the second workstation during %d backups and as long "
                 "without\n",
                 setYears(), saves, kBackupHoldRuns);
    Workspace::instance().closeAll();
    Prog() = Programmzustand{};
    if (oldHome.isEmpty())
        qunsetenv("KALVORA_HOME");
    else
        qputenv("KALVORA_HOME", oldHome);
    return {held, hold, during, alone, wall, online};
}

const int registriertBackupHold = registerFigures("backup", &backupFigures, true);

} // namespace

} // namespace kv::bench
