// Database copies through SQLite's online backup, and their check.
#include "platform/db/Backup.h"

#include "platform/db/DbInternal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
sqlite3* openSource(const QString& path, const QByteArray& password, int waitMs, bool readOnly)
{
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h,
                             readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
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

VerifyResult checkDatabase(const QString& path, const QString& password, const QStringList& expectedTables,
                           bool readOnly)
{
    if (!QFileInfo(path).isFile())
        return VerifyResult::Missing;
    Connection c;
    try {
        c.h = openConnection(path, password.toUtf8(), false, readOnly);
    } catch (const DbError& e) {
        return e.kind() == ErrorKind::CannotOpen ? VerifyResult::CannotOpen : VerifyResult::Damaged;
    } catch (...) {
        return VerifyResult::Damaged;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.h, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return VerifyResult::Damaged;
    const bool ok = sqlite3_step(st) == SQLITE_ROW
                    && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                           == QLatin1String("ok");
    sqlite3_finalize(st);
    if (!ok)
        return VerifyResult::Damaged;
    if (expectedTables.isEmpty())
        return VerifyResult::Ok;
    QSet<QString> tables;
    if (sqlite3_prepare_v2(c.h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr)
        != SQLITE_OK)
        return VerifyResult::Damaged;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    sqlite3_finalize(st);
    for (const QString& t : expectedTables)
        if (!tables.contains(t.toLower()))
            return VerifyResult::TablesMissing;
    return VerifyResult::Ok;
}

bool verifyDatabase(const QString& path, const QString& password, const QStringList& expectedTables)
{
    return checkDatabase(path, password, expectedTables) == VerifyResult::Ok;
}

void backupDatabase(const QString& source, const QString& target, const QString& password,
                    const BackupOptions& options)
{
    if (!QFileInfo(source).isFile())
        throw DbError(ErrorKind::FileMissing, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(source));
    if (QFileInfo::exists(target))
        throw DbError(ErrorKind::ObjectExists,
                      QStringLiteral("Die Datei '%1' ist bereits vorhanden.").arg(target));

    // Keeps compacting (which replaces the file) away while the copy is read.
    const int waitMs = options.waitMs;
    const std::unique_ptr<FileLock> lock =
        options.sourceReadOnly ? std::unique_ptr<FileLock>() : FileLock::shared(canonicalKey(source), waitMs);
    const QByteArray pw = password.toUtf8();
    Connection from;
    from.h = openSource(source, pw, waitMs, options.sourceReadOnly);

    bool targetMade = false;
    try {
        // One read transaction over all steps: one consistent state of the
        // file, however many steps the copy takes.
        execRaw(from.h, QStringLiteral("BEGIN"));
        execRaw(from.h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Connection to;
        to.h = openConnection(target, pw, true);
        targetMade = true;
        sqlite3_busy_timeout(to.h, waitMs);
        sqlite3_backup* b = sqlite3_backup_init(to.h, "main", from.h, "main");
        if (!b)
            throw sqliteError(to.h, sqlite3_errcode(to.h));
        int rc = SQLITE_OK;
        while ((rc = sqlite3_backup_step(b, std::max(1, options.pagesPerStep))) == SQLITE_OK) {
            if (options.progress)
                options.progress();
        }
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            // An error of the source (busy, locked) or of the target (full, I/O).
            const int targetRc = sqlite3_errcode(to.h);
            throw sqliteError(targetRc != SQLITE_OK ? to.h : nullptr, targetRc != SQLITE_OK ? targetRc : rc);
        }
        sqlite3_close_v2(to.h);
        to.h = nullptr;
        execRaw(from.h, QStringLiteral("COMMIT"));
        if (!verifyDatabase(target, password, options.expectedTables))
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Die Sicherungskopie '%1' ist nicht lesbar, beschädigt oder "
                                         "unvollständig.")
                              .arg(QFileInfo(target).fileName()));
    } catch (...) {
        if (targetMade || QFileInfo::exists(target))
            removeCopy(target);
        throw;
    }
}

// ---- Backup folders --------------------------------------------------------

namespace {

const QString kLockName = QStringLiteral(".sperre");
// A temporary folder without its lock file is being set up right now, or
// its writer died in the moment between making it and locking it; only the
// latter is old.
constexpr qint64 kUnlockedAgeSecs = 600;

DbError errnoError(int err, const QString& text)
{
    const int code = err == ENOSPC || err == EDQUOT ? SQLITE_FULL : SQLITE_CANTOPEN;
    return DbError(ErrorKind::DiskOrPermission, text, code);
}

bool lockExclusive(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;  // required by OFD locks
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString PendingBackupFolder::tempPrefix()
{
    return QStringLiteral(".unfertig-");
}

int PendingBackupFolder::removeLeftovers(const QString& root)
{
    int removed = 0;
    const QDir dir(root);
    const QStringList names =
        dir.entryList({tempPrefix() + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(folder + u'/' + kLockName).constData(), O_RDWR | O_CLOEXEC);
        bool gone = false;
        if (fd >= 0) {
            gone = lockExclusive(fd);  // free: its writer has ended
            if (gone)
                gone = QDir(folder).removeRecursively();
            ::close(fd);
        } else if (errno == ENOENT
                   && QFileInfo(folder).lastModified().secsTo(QDateTime::currentDateTime()) > kUnlockedAgeSecs) {
            gone = QDir(folder).removeRecursively();
        }
        if (gone)
            ++removed;
    }
    return removed;
}

PendingBackupFolder::PendingBackupFolder(const QString& root, const QString& name)
    : m_root(QDir(root).absolutePath()), m_final(QDir(root).absoluteFilePath(name))
{
    removeLeftovers(m_root);
    if (QFileInfo::exists(m_final))
        throw DbError(ErrorKind::ObjectExists,
                      QStringLiteral("Der Sicherungsordner '%1' ist bereits vorhanden.").arg(m_final));
    QTemporaryDir temp(m_root + u'/' + tempPrefix() + name + QStringLiteral("-XXXXXX"));
    if (!temp.isValid())
        throw errnoError(errno, QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(m_final));
    temp.setAutoRemove(false);
    m_temp = temp.path();
    m_lockFd = ::open(QFile::encodeName(m_temp + u'/' + kLockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                      0666);
    if (m_lockFd < 0 || !lockExclusive(m_lockFd)) {
        const int err = errno;
        QDir(m_temp).removeRecursively();
        throw errnoError(err, QStringLiteral("Der Ordner '%1' wurde nicht angelegt.").arg(m_final));
    }
}

PendingBackupFolder::~PendingBackupFolder()
{
    if (!m_finished && !m_temp.isEmpty())
        QDir(m_temp).removeRecursively();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString PendingBackupFolder::finish()
{
    const QDir temp(m_temp);
    for (const QString& f : temp.entryList(QDir::Files | QDir::Hidden))
        if (f != kLockName && !syncPath(temp.filePath(f), false))
            throw errnoError(errno, QStringLiteral("Die Sicherungskopie '%1' konnte nicht auf den Datenträger "
                                                   "geschrieben werden.")
                                        .arg(f));
    // The lock file goes first (the folder stays locked through the open
    // description); a clean-up meanwhile sees a fresh folder without lock
    // file and leaves it alone.
    QFile::remove(temp.filePath(kLockName));
    syncPath(m_temp, true);
    // Never over a folder of that name that came meanwhile (an empty one
    // would be replaced silently by a plain rename).
    const QByteArray from = QFile::encodeName(m_temp), to = QFile::encodeName(m_final);
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS))  // a file system without it
        rc = QFileInfo::exists(m_final) ? (errno = EEXIST, -1) : ::rename(from.constData(), to.constData());
    if (rc != 0) {
        const int err = errno;
        if (err == EEXIST || err == ENOTEMPTY)
            throw DbError(ErrorKind::ObjectExists,
                          QStringLiteral("Der Sicherungsordner '%1' ist bereits vorhanden.").arg(m_final));
        throw errnoError(err, QStringLiteral("Der Sicherungsordner '%1' konnte nicht angelegt werden.").arg(m_final));
    }
    m_finished = true;
    syncPath(m_root, true);
    return m_final + u'/';
}

} // namespace kv::db
