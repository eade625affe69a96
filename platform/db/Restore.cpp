// Restoring database files from a backup: the hold, the copies, the record
// and its settling at open time (see Restore.h).
#include "platform/db/Restore.h"

#include "platform/db/Backup.h"
#include "platform/db/DbInternal.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::db {

namespace {

const QByteArray kKopf = "Kalvora-Wiederherstellung 1";
const QString kUmbenennen = QStringLiteral("umbenennen");
const QString kKopieren = QStringLiteral("kopieren");

using Record = RestoreRecord;

QString journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

bool exists(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

DbError fileError(const QString& text)
{
    const int err = errno;
    return DbError(ErrorKind::DiskOrPermission, text,
                   err == ENOSPC || err == EDQUOT ? SQLITE_FULL : SQLITE_CANTOPEN);
}

void removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw fileError(QStringLiteral("Die Datei '%1' konnte nicht gelöscht werden.").arg(path));
}

// Reads a record; nullopt when it is gone or not one of ours.
std::optional<Record> readRecord(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseRestoreRecord(f.read(1 << 20));
}

// Writes a record whole: a new one replaces an older one by one rename.
void writeRecord(const QString& path, const Record& r)
{
    const QByteArray text = restoreRecordText(r);
    const QString neu = path + QStringLiteral(".neu");
    const auto fehler = [&path] {
        return fileError(
            QStringLiteral("Das Protokoll der Wiederherstellung '%1' konnte nicht geschrieben werden.").arg(path));
    };
    const int fd = ::open(QFile::encodeName(neu).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fehler();
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(QFile::encodeName(neu).constData(), QFile::encodeName(path).constData()) != 0) {
        const DbError e = fehler();
        ::unlink(QFile::encodeName(neu).constData());
        throw e;
    }
    syncFolderOf(path);
}

// Settles a record while the group's files are held: the renames of a
// decided group are finished, the copies of an undecided one removed; then
// the records go, the deciding one last.
void settleHeld(const Record& r)
{
    const std::optional<Record> decisive = readRecord(r.decisive);
    const bool rename = decisive && decisive->state == kUmbenennen && decisive->pairs == r.pairs;
    const auto& pairs = r.pairs;
    for (const auto& [target, copy] : pairs) {
        if (rename) {
            if (!exists(copy))
                continue;  // renamed already
            // A journal beside the old file would be played into the new one.
            removeFile(journalOf(target));
            if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
                throw fileError(
                    QStringLiteral("Die Datenbank '%1' konnte nicht wiederhergestellt werden.").arg(target));
            syncFolderOf(target);
        } else {
            removeFile(copy);
            removeFile(journalOf(copy));
        }
    }
    for (const auto& [target, copy] : pairs) {
        Q_UNUSED(copy);
        const QString rec = restoreRecordPath(target);
        removeFile(rec + QStringLiteral(".neu"));
        if (rec != r.decisive)
            removeFile(rec);
    }
    removeFile(r.decisive);
    syncFolderOf(r.decisive);
}

// Holds every file exclusively, all or none (in one order, so that two
// holders never wait for each other).
std::vector<std::unique_ptr<FileLock>> holdAll(QStringList files)
{
    std::sort(files.begin(), files.end());
    files.removeDuplicates();
    std::vector<std::unique_ptr<FileLock>> locks;
    for (const QString& f : files) {
        auto l = FileLock::exclusive(f);
        if (!l)
            return {};
        locks.push_back(std::move(l));
    }
    return locks;
}

DbError heldError(const QString& path)
{
    return DbError(ErrorKind::Locked,
                   QStringLiteral("Die Datenbank '%1' ist noch geöffnet (auf diesem oder einem anderen "
                                  "Arbeitsplatz) und kann nicht wiederhergestellt werden.")
                       .arg(QFileInfo(path).fileName()));
}

// A record acts only on what a restore of these files writes: each copy is
// its target's "-kopie", the deciding record lies beside the first target,
// and the file being opened (or restored) is one of the targets. Anything
// else is refused rather than followed.
bool recordFits(const Record& r, const QString& dbPath)
{
    bool named = false;
    for (const auto& [target, copy] : r.pairs) {
        if (copy != restoreCopyPath(target))
            return false;
        named = named || target == dbPath;
    }
    return named && r.decisive == restoreRecordPath(r.pairs.first().first);
}

DbError unreadableRecord(const QString& dbPath)
{
    return DbError(ErrorKind::CannotOpen,
                   QStringLiteral("Neben der Datenbank '%1' liegt ein unlesbares Protokoll einer Wiederherstellung "
                                  "('%2').")
                       .arg(QFileInfo(dbPath).fileName(), restoreRecordPath(dbPath)));
}

QStringList targetsOf(const Record& r)
{
    QStringList t;
    for (const auto& p : r.pairs)
        t << p.first;
    return t;
}

} // namespace

std::optional<RestoreRecord> parseRestoreRecord(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kKopf)
        return std::nullopt;
    RestoreRecord r;
    for (const QByteArray& raw : lines.mid(1)) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("Protokoll=")))
            r.decisive = line.mid(10);
        else if (line.startsWith(QLatin1String("Stand=")))
            r.state = line.mid(6);
        else if (line.startsWith(QLatin1String("Paar="))) {
            const QStringList p = line.mid(5).split(u'\t');
            if (p.size() == 2 && !p.at(0).isEmpty() && !p.at(1).isEmpty())
                r.pairs.append({p.at(0), p.at(1)});
        }
    }
    if (r.decisive.isEmpty() || r.pairs.isEmpty())
        return std::nullopt;
    return r;
}

QByteArray restoreRecordText(const RestoreRecord& r)
{
    QByteArray text = kKopf + '\n';
    text += "Protokoll=" + r.decisive.toUtf8() + '\n';
    text += "Stand=" + r.state.toUtf8() + '\n';
    for (const auto& [target, copy] : r.pairs)
        text += "Paar=" + target.toUtf8() + '\t' + copy.toUtf8() + '\n';
    return text;
}

QString restoreRecordPath(const QString& dbPath)
{
    return dbPath + QStringLiteral("-wiederherstellung");
}

QString restoreCopyPath(const QString& dbPath)
{
    return dbPath + QStringLiteral("-kopie");
}

void settleRestore(const QString& dbPath, int timeoutMs)
{
    const QString rec = restoreRecordPath(dbPath);
    int waited = 0;
    while (exists(rec)) {
        const std::optional<Record> r = readRecord(rec);
        if (r && !recordFits(*r, dbPath))
            throw unreadableRecord(dbPath);
        if (r) {
            const auto locks = holdAll(targetsOf(*r));
            if (!locks.empty()) {
                // Another opener may have settled it meanwhile.
                if (const std::optional<Record> again = readRecord(rec); again && recordFits(*again, dbPath))
                    settleHeld(*again);
                return;
            }
        } else if (exists(rec)) {
            // Not a record of ours, or unreadable: the file is not opened on
            // a guess.
            throw unreadableRecord(dbPath);
        }
        if (waited >= timeoutMs)
            throw DbError(ErrorKind::Locked,
                          QStringLiteral("Die Datenbank '%1' wird gerade wiederhergestellt. Bitte versuchen Sie es "
                                         "später noch einmal.")
                              .arg(QFileInfo(dbPath).fileName()));
        QThread::msleep(50);
        waited += 50;
    }
}

RestoreHold::RestoreHold(const QStringList& targets, const QString& password, RestoreOptions options)
    : m_password(password), m_options(std::move(options))
{
    for (const QString& t : targets) {
        if (!QFileInfo(t).isFile())
            throw DbError(ErrorKind::FileMissing, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(t));
        const QString key = canonicalKey(t);
        if (key.contains(u'\n') || key.contains(u'\t'))
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Der Pfad der Datenbank '%1' enthält unzulässige Zeichen.").arg(t));
        m_targets << key;
    }
    m_locks = holdAll(m_targets);
    if (m_locks.empty() && !m_targets.isEmpty()) {
        // Name a file that is open, for the message.
        for (const QString& t : m_targets)
            if (!FileLock::exclusive(t))
                throw heldError(t);
        throw heldError(m_targets.first());
    }
    const QByteArray pw = password.toUtf8();
    for (const QString& t : m_targets) {
        // An earlier restore of this file, killed on its way.
        if (exists(restoreRecordPath(t))) {
            const std::optional<Record> r = readRecord(restoreRecordPath(t));
            if (!r || !recordFits(*r, t))
                throw unreadableRecord(t);
            std::vector<std::unique_ptr<FileLock>> more;
            QStringList others;
            for (const QString& o : targetsOf(*r))
                if (!m_targets.contains(o))
                    others << o;
            if (!others.isEmpty()) {
                more = holdAll(others);
                if (more.empty())
                    throw heldError(others.first());
            }
            settleHeld(*r);
        }
        removeFile(restoreRecordPath(t) + QStringLiteral(".neu"));
        // A journal left by a writer that was killed: rolled back into its
        // file, as the next open would, so that neither the file kept on a
        // failure nor the copy put in its place ever meets it.
        if (exists(journalOf(t))) {
            sqlite3* h = openConnection(t, pw, false);
            sqlite3_close_v2(h);
            QFile journal(journalOf(t));
            if (journal.exists() && journal.size() > 0)
                throw DbError(ErrorKind::Other,
                              QStringLiteral("Die Datenbank '%1' hat ein Journal, das nicht zurückgespielt werden "
                                             "kann.")
                                  .arg(QFileInfo(t).fileName()));
        }
    }
}

RestoreHold::~RestoreHold() = default;

void RestoreHold::replace(const QList<RestoreFile>& group)
{
    if (group.isEmpty())
        return;
    const auto step = [this](const QString& s) {
        if (m_options.step)
            m_options.step(s);
    };
    Record r;
    for (const RestoreFile& f : group) {
        const QString key = canonicalKey(f.target);
        if (!m_targets.contains(key))
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Die Datenbank '%1' wird nicht gehalten.").arg(f.target));
        if (canonicalKey(f.source) == key)
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Die Datensicherung '%1' ist die Datenbank selbst.").arg(f.source));
        r.pairs.append({key, restoreCopyPath(key)});
    }
    r.decisive = restoreRecordPath(r.pairs.first().first);

    // The records first, the deciding one last: from here on every open of a
    // target finds its record, and with it the copies to clear away.
    r.state = kKopieren;
    bool recorded = false;
    bool decided = false;
    try {
        for (qsizetype i = r.pairs.size() - 1; i >= 0; --i) {
            removeFile(r.pairs.at(i).second);
            removeFile(journalOf(r.pairs.at(i).second));
            writeRecord(restoreRecordPath(r.pairs.at(i).first), r);
            recorded = true;
        }
        for (qsizetype i = 0; i < group.size(); ++i) {
            const RestoreFile& f = group.at(i);
            const QString& copy = r.pairs.at(i).second;
            step(QStringLiteral("Kopie ") + QFileInfo(f.target).fileName());
            BackupOptions o;
            o.waitMs = m_options.waitMs;
            o.pagesPerStep = m_options.pagesPerStep;
            o.progress = m_options.progress;
            o.checking = m_options.progress;
            o.expectedTables = f.expectedTables;
            o.sourceReadOnly = true;
            backupDatabase(f.source, copy, m_password, o);
            if (!syncFile(copy))
                throw fileError(QStringLiteral("Die Kopie '%1' konnte nicht auf den Datenträger geschrieben werden.")
                                    .arg(copy));
        }
        step(QStringLiteral("Kopien fertig"));
        // The decision: from this rename on the group is the backup's.
        r.state = kUmbenennen;
        writeRecord(r.decisive, r);
        decided = true;
        step(QStringLiteral("Protokoll geschrieben"));
        for (const auto& [target, copy] : r.pairs) {
            removeFile(journalOf(target));
            if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
                throw fileError(
                    QStringLiteral("Die Datenbank '%1' konnte nicht wiederhergestellt werden.").arg(target));
            syncFolderOf(target);
            step(QStringLiteral("Umbenannt ") + QFileInfo(target).fileName());
        }
        settleHeld(r);
        step(QStringLiteral("Fertig"));
    } catch (...) {
        // Undecided: nothing was replaced; the copies and records go. A
        // decided group keeps its record: the next open finishes it.
        if (recorded && !decided) {
            try {
                settleHeld(r);
            } catch (const DbError&) {
                // Left for the next open to settle.
            }
        }
        throw;
    }
}

} // namespace kv::db
