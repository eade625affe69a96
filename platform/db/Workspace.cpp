// The workspace: one connection per file for the whole run, probes, repair
// and compact.
#include "platform/db/DbInternal.h"
#include "platform/Writable.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace kv::db {

namespace {

const QString kLinksTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS main.kvLinks (Name VARCHAR(255) NOT NULL COLLATE DE PRIMARY KEY, "
    "Role VARCHAR(10) NOT NULL, Path LONGTEXT NOT NULL)");

DbError fileMissing(const QString& path)
{
    return DbError(ErrorKind::FileMissing, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));
}

} // namespace

Workspace& Workspace::instance()
{
    static Workspace ws;
    return ws;
}

DatabasePtr Workspace::openCached(const QString& path, const QString& password, bool link)
{
    if (!QFileInfo(path).isFile()) throw fileMissing(path);
    const QString key = canonicalKey(path);
    const QByteArray pw = password.toUtf8();
    DatabasePtr db = m_open.value(key);
    if (db && db->isOpen() && db->d->password != pw) {
        // Another password than the open connection's: it must prove itself
        // on a connection of its own.
        sqlite3_close_v2(openConnection(key, pw, false));
        db.reset();
    }
    if (!db || !db->isOpen()) {
        db = newConnection(key, pw);
        m_open.insert(key, db);
    }
    if (link && !db->m_isLink) {
        execRaw(db->m_db, kLinksTable);
        db->m_isLink = true;
        db->d->loadLinks();
        db->d->attachSources();
    }
    return db;
}

DatabasePtr Workspace::newConnection(const QString& key, const QByteArray& password)
{
    auto lock = FileLock::shared(key, kBusyTimeoutMs);
    sqlite3* h = openConnection(key, password, false, false, true);
    auto db = DatabasePtr(new Database());
    db->m_db = h;
    db->m_path = key;
    db->d->password = password;
    db->d->lock = std::move(lock);
    return db;
}

DatabasePtr Workspace::openDatabase(const QString& path, const QString& password)
{
    return openCached(path, password, false);
}

DatabasePtr Workspace::openLinkDatabase(const QString& path, const QString& password)
{
    return openCached(path, password, true);
}

std::function<DatabasePtr()> Workspace::separateOpener(const Database& like)
{
    like.d->checkOpen();
    const QString key = like.m_path;
    const QByteArray pw = like.d->password;
    const bool link = like.m_isLink;
    return [key, pw, link] {
        if (!QFileInfo(key).isFile()) throw fileMissing(key);
        DatabasePtr db = newConnection(key, pw);
        if (link) {
            // The link list is there: the cached connection made it.
            db->m_isLink = true;
            db->d->loadLinks();
            db->d->attachSources();
        }
        return db;
    };
}

int Workspace::addCloseHook(std::function<void()> hook)
{
    const int key = ++m_nextHook;
    m_closeHooks.insert(key, std::move(hook));
    return key;
}

void Workspace::removeCloseHook(int key)
{
    m_closeHooks.remove(key);
}

void Workspace::runCloseHooks()
{
    const auto hooks = m_closeHooks;
    for (const auto& hook : hooks)
        hook();
}

DatabasePtr Workspace::createDatabase(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path))
        throw DbError(ErrorKind::ObjectExists, QStringLiteral("Die Datei '%1' ist bereits vorhanden.").arg(path), 0,
                      3204);
    const QByteArray pw = password.toUtf8();
    sqlite3* h = openConnection(path, pw, true, false, true);
    try {
        // Writes the first page, so that the file carries its key from now on.
        execRaw(h, QStringLiteral("PRAGMA application_id = 1263944770"));  // "KVDB"
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    const QString key = canonicalKey(path);
    auto db = DatabasePtr(new Database());
    db->m_db = h;
    db->m_path = key;
    db->d->password = pw;
    db->d->lock = FileLock::shared(key, kBusyTimeoutMs);
    m_open.insert(key, db);
    return db;
}

DatabasePtr Workspace::createLinkDatabase(const QString& path, const QString& password)
{
    createDatabase(path, password);
    return openCached(path, password, true);
}

OpenStatus Workspace::probe(const QString& path, const QString& password, const QString& table)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) return OpenStatus::FileMissing;
    // An empty file is no database; opened, the engine would take it for a
    // new one and the first write would fill it.
    if (QFileInfo(path).size() == 0) return OpenStatus::CannotOpen;
    const QFileInfo file(path);
    const auto writable = [&file] {
        // Tried, not asked: root passes every access check.
        if (!Writable(file.filePath())) return OpenStatus::FileReadOnly;
        if (!Writable(file.absolutePath())) return OpenStatus::FolderReadOnly;
        return OpenStatus::Ok;
    };

    // A file an open link database has attached with this password is
    // probed through that connection: the attach has checked its key and
    // format and settled its indexes as an open of its own would, and the
    // file stays opened once (the start opens the link database first).
    // Whatever does not attach takes a connection of its own below, which
    // tells why.
    if (const auto quelle = attachedSource(canonicalKey(path), password.toUtf8())) {
        const auto& [link, schema] = *quelle;
        if (table.isEmpty()) return writable();
        try {
            const Recordset rs = link->d->query(
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                    .arg(schema),
                {table}, false);
            if (rs.eof()) return OpenStatus::TableMissing;
            link->d->query(
                QStringLiteral("SELECT * FROM %1.%2 LIMIT 1").arg(schema, quoteIdent(rs.field(0).toString())), {},
                false);
            return writable();
        } catch (const DbError& e) {
            return e.kind() == ErrorKind::TableMissing ? OpenStatus::TableMissing : OpenStatus::CannotOpen;
        } catch (...) {
            return OpenStatus::CannotOpen;
        }
    }

    // A source the link database has just been refused by (wrong password
    // or no database) would refuse a connection of its own as well: its key
    // is not derived a third time for the same answer.
    if (refusedSource(canonicalKey(path), password.toUtf8())) return OpenStatus::CannotOpen;

    // A file a restore or compacting holds says nothing of the password; an
    // open would only wait for it.
    if (!m_open.contains(canonicalKey(path)) && FileLock::heldExclusively(path)) return OpenStatus::Held;

    DatabasePtr db;
    try {
        db = openDatabase(path, password);
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::Locked) return OpenStatus::Held;
        return e.kind() == ErrorKind::FileMissing ? OpenStatus::FileMissing : OpenStatus::CannotOpen;
    } catch (...) {
        return OpenStatus::CannotOpen;
    }
    if (table.isEmpty()) return writable();
    try {
        if (!db->tableExists(table)) return OpenStatus::TableMissing;
        db->openRecordset(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(quoteIdent(table)));
        return writable();
    } catch (const DbError& e) {
        return e.kind() == ErrorKind::TableMissing ? OpenStatus::TableMissing : OpenStatus::CannotOpen;
    } catch (...) {
        return OpenStatus::CannotOpen;
    }
}

std::optional<std::pair<DatabasePtr, QString>> Workspace::attachedSource(const QString& key,
                                                                        const QByteArray& password)
{
    for (const DatabasePtr& link : std::as_const(m_open)) {
        if (!link || !link->isOpen() || !link->m_isLink || link->d->password != password) continue;
        try {
            if (const std::optional<QString> schema = link->d->attachedSchema(key))
                return std::make_pair(link, *schema);
        } catch (...) {
        }
    }
    return std::nullopt;
}

bool Workspace::refusedSource(const QString& key, const QByteArray& password) const
{
    for (const DatabasePtr& link : m_open) {
        if (!link || !link->isOpen() || !link->m_isLink || link->d->password != password) continue;
        const auto it = link->d->sources.find(key);
        if (it != link->d->sources.end() && !it->second->attached && it->second->error
            && it->second->error->kind() == ErrorKind::CannotOpen)
            return true;
    }
    return false;
}

std::optional<bool> Workspace::attachedHas(const QString& path, const QString& password, const QString& table,
                                           const QString& field, const QString& index)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    const auto quelle = attachedSource(canonicalKey(path), password.toUtf8());
    if (!quelle) return std::nullopt;
    const auto& [link, schema] = *quelle;
    try {
        std::optional<TableRef> t;
        for (const QString& n : link->d->localTables(schema))
            if (n.compare(table, Qt::CaseInsensitive) == 0) t = TableRef{schema, n};
        if (!t) return false;
        if (!field.isEmpty()) {
            for (const FieldInfo& f : link->d->fieldsOf(*t))
                if (f.name.compare(field, Qt::CaseInsensitive) == 0) return true;
            return false;
        }
        if (!index.isEmpty()) {
            for (const IndexInfo& ix : link->d->indexesOf(*t))
                if (ix.logicalName.compare(index, Qt::CaseInsensitive) == 0) return true;
            return false;
        }
        return true;
    } catch (...) {
        return std::nullopt;  // the file's own connection tells
    }
}

void Workspace::close(const QString& path)
{
    runCloseHooks();
    const QString key = canonicalKey(path);
    if (DatabasePtr db = m_open.take(key)) db->closeConnection();
}

void Workspace::closeAll()
{
    runCloseHooks();
    const auto all = m_open;
    m_open.clear();
    for (const DatabasePtr& db : all) db->closeConnection();
}

bool Workspace::repair(const QString& path, const QString& password)
{
    try {
        if (path.isEmpty()) return false;
        DatabasePtr db = openDatabase(path, password);
        const Recordset rs = db->openRecordset(QStringLiteral("PRAGMA integrity_check"));
        return !rs.eof() && rs.field(0).toString() == QLatin1String("ok");
    } catch (...) {
        return false;
    }
}

void Workspace::compact(const QString& path, const QString& password)
{
    if (!QFileInfo(path).isFile()) throw fileMissing(path);
    const QString key = canonicalKey(path);
    // Every open of the file through the layer, in any process, holds a
    // shared lock on its lock file: the exclusive lock is only granted when
    // nobody has the file open.
    const auto lock = FileLock::exclusive(key);
    if (!lock)
        throw DbError(ErrorKind::Locked,
                      QStringLiteral("Die Datenbank '%1' ist noch geöffnet (auf diesem oder einem anderen "
                                     "Arbeitsplatz) und kann nicht komprimiert werden.")
                          .arg(QFileInfo(path).fileName()));
    sqlite3* h = openConnection(key, password.toUtf8(), false);
    try {
        execRaw(h, QStringLiteral("VACUUM"));
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    sqlite3_close_v2(h);
}

} // namespace kv::db
