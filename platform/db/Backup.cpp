// Database copies through SQLite's online backup, and their check.
#include "platform/db/Backup.h"

#include "platform/db/DbInternal.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace kv::db {

namespace {

// Closes a raw connection when it goes.
struct Connection {
    sqlite3* h = nullptr;
    ~Connection()
    {
        if (h)
            sqlite3_close_v2(h);
    }
};

// Opens the source of a copy. Like openConnection, but waiting only waitMs
// for a locked file (also while the key is verified).
sqlite3* openSource(const QString& path, const QByteArray& password, int waitMs)
{
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw sqliteError(h, rc);
        if (!password.isEmpty() && (rc = sqlite3_key(h, password.constData(), int(password.size()))) != SQLITE_OK)
            throw sqliteError(h, rc);
        sqlite3_busy_timeout(h, waitMs);
        sqlite3_extended_result_codes(h, 1);
        execRaw(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    return h;
}

void removeCopy(const QString& target)
{
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
}

} // namespace

bool verifyDatabase(const QString& path, const QString& password)
{
    try {
        if (!QFileInfo(path).isFile())
            return false;
        Connection c;
        c.h = openConnection(path, password.toUtf8(), false);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c.h, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            return false;
        bool ok = sqlite3_step(st) == SQLITE_ROW
                  && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                         == QLatin1String("ok");
        sqlite3_finalize(st);
        return ok;
    } catch (...) {
        return false;
    }
}

void backupDatabase(const QString& source, const QString& target, const QString& password, int waitMs)
{
    if (!QFileInfo(source).isFile())
        throw DbError(ErrorKind::FileMissing, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(source));
    if (QFileInfo::exists(target))
        throw DbError(ErrorKind::ObjectExists,
                      QStringLiteral("Die Datei '%1' ist bereits vorhanden.").arg(target));

    // Keeps compacting (which replaces the file) away while the copy is read.
    const auto lock = FileLock::shared(canonicalKey(source), waitMs);
    const QByteArray pw = password.toUtf8();
    Connection from;
    from.h = openSource(source, pw, waitMs);

    bool targetMade = false;
    try {
        Connection to;
        to.h = openConnection(target, pw, true);
        targetMade = true;
        sqlite3_busy_timeout(to.h, waitMs);
        sqlite3_backup* b = sqlite3_backup_init(to.h, "main", from.h, "main");
        if (!b)
            throw sqliteError(to.h, sqlite3_errcode(to.h));
        // The whole file in one step: one read transaction, one consistent state.
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            // An error of the source (busy, locked) or of the target (full, I/O).
            const int targetRc = sqlite3_errcode(to.h);
            throw sqliteError(targetRc != SQLITE_OK ? to.h : nullptr, targetRc != SQLITE_OK ? targetRc : rc);
        }
        sqlite3_close_v2(to.h);
        to.h = nullptr;
        if (!verifyDatabase(target, password))
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Die Sicherungskopie '%1' ist nicht lesbar oder beschädigt.")
                              .arg(QFileInfo(target).fileName()));
    } catch (...) {
        if (targetMade || QFileInfo::exists(target))
            removeCopy(target);
        throw;
    }
}

} // namespace kv::db
