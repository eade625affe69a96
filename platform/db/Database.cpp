// Connections, statements, transactions and the link list of a link database.
#include "platform/db/BusyWait.h"
#include "platform/db/DbInternal.h"
#include "platform/db/SqlFunctions.h"
#include "platform/Writable.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>
#include <algorithm>
#include <atomic>

namespace kv::db {

namespace {

// A cached statement in use: reset and unbound again when done.
struct StmtUse {
    sqlite3_stmt* st;
    bool owned = false;
    ~StmtUse()
    {
        if (owned) {
            sqlite3_finalize(st);
            return;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

bool isDml(const QString& sql)
{
    const QString s = sql.trimmed();
    for (const char* kw : {"INSERT", "UPDATE", "DELETE", "REPLACE"})
        if (s.startsWith(QLatin1String(kw), Qt::CaseInsensitive)) return true;
    return false;
}

bool onlyBlanks(const char* tail)
{
    for (; *tail; ++tail)
        if (*tail != ';' && !isspace(static_cast<unsigned char>(*tail))) return false;
    return true;
}

QVariant columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default: return QVariant();
    }
}

constexpr qsizetype kMaxCachedStatements = 500;

} // namespace

// ---- opening ---------------------------------------------------------------

void execRaw(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw sqliteError(db, rc);
}

namespace {

// The order of the collation DE the file's indexes were built with, kept in
// the file's user_version. Files of an earlier order are reindexed once, so
// that their indexes agree with the comparison lookups use.
constexpr int kCollationOrder = 2;

int userVersion(sqlite3* db, const QString& schema)
{
    sqlite3_stmt* st = nullptr;
    int v = 0;
    const QByteArray sql = QStringLiteral("PRAGMA %1.user_version").arg(schema).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return v;
}

// The indexes of the file of schema rebuilt: on a connection of the file's
// own every index of the collation DE; on an attached file every index of
// each of its tables (REINDEX DE would rebuild those of the other attached
// files as well).
void reindexFile(sqlite3* db, const QString& schema)
{
    if (schema == QLatin1String("main")) {
        execRaw(db, QStringLiteral("REINDEX DE"));
        return;
    }
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\'")
            .arg(schema)
            .toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) throw sqliteError(db, rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw sqliteError(db, rc);
    for (const QString& t : std::as_const(tables))
        execRaw(db, QStringLiteral("REINDEX %1.%2").arg(schema, quoteIdent(t)));
}

// The file of schema (main: the connection's own) brought to the current
// collation order: reindexed once when it is older; a new file is marked.
void collationOrderSettle(sqlite3* db, bool create, const QString& schema = QStringLiteral("main"))
{
    if (!create && userVersion(db, schema) >= kCollationOrder)
        return;
    if (sqlite3_db_readonly(db, schema.toUtf8().constData()) == 1)
        return;  // a read-only file keeps its indexes; reads still work
    try {
        if (!create)
            reindexFile(db, schema);
        execRaw(db, QStringLiteral("PRAGMA %1.user_version = %2").arg(schema).arg(kCollationOrder));
    } catch (const DbError&) {
        // Locked by another workstation: the next open tries again.
    }
}

} // namespace

namespace {

bool modeAllowsWritingFile(const QString& path)
{
    return ModeAllowsWriting(path) && ModeAllowsWriting(QFileInfo(path).absolutePath());
}

sqlite3* openKeyed(const QString& path, const QByteArray& key, bool create, bool readOnly, bool singleThread)
{
    sqlite3* db = nullptr;
    // A file whose mode (or whose folder's) forbids this user to write it is
    // opened for reading only, also for root, whom the system would let
    // write it: every write then fails instead of changing the file.
    if (!create && !modeAllowsWritingFile(path))
        readOnly = true;
    const int flags = SQLITE_OPEN_URI | (singleThread ? SQLITE_OPEN_NOMUTEX : 0)
                      | (readOnly ? SQLITE_OPEN_READONLY
                                  : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    try {
        if (rc != SQLITE_OK) throw sqliteError(db, rc);
        if (!key.isEmpty()) {
            rc = sqlite3_key(db, key.constData(), int(key.size()));
            if (rc != SQLITE_OK) throw sqliteError(db, rc);
        }
        setBusyWait(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        registerFunctions(db);
        // Reading the schema verifies the key (SQLITE_NOTADB otherwise).
        execRaw(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // Rollback journal: atomic across attached files, safe on a network folder.
        execRaw(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        // Decrypted pages are costly to read again: keep a generous cache
        // (the reservation file of ten years is some 40 MB).
        execRaw(db, QStringLiteral("PRAGMA cache_size=%1").arg(kCacheSizeKiB));
        collationOrderSettle(db, create);
    } catch (DbError& e) {
        sqlite3_close_v2(db);
        if (e.kind() == ErrorKind::CannotOpen)
            throw DbError(ErrorKind::CannotOpen,
                          QStringLiteral("Die Datenbank '%1' kann nicht geöffnet werden: falsches Kennwort "
                                         "oder keine gültige Datenbankdatei.")
                              .arg(QFileInfo(path).fileName()),
                          e.sqliteCode());
        throw;
    }
    return db;
}

} // namespace

sqlite3* openConnection(const QString& path, const QByteArray& password, bool create, bool readOnly, bool singleThread)
{
    if (!create && !QFileInfo(path).isFile())
        throw DbError(ErrorKind::FileMissing,
                      QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));
    // A new file gets its salt from the engine: only an existing one has a
    // key to derive.
    if (create)
        return openKeyed(path, password, create, readOnly, singleThread);
    sqlite3* db = nullptr;
    openWithDerivedKey(path, password,
                       [&](const QByteArray& key) { db = openKeyed(path, key, create, readOnly, singleThread); });
    return db;
}

// ---- Database --------------------------------------------------------------

Database::Impl::Impl(Database* owner) : q(owner)
{
    static std::atomic<quint64> naechste{0};
    serial = ++naechste;
}

Database::Database() : d(std::make_unique<Impl>(this)) {}

Database::~Database()
{
    closeConnection();
}

void Database::closeConnection()
{
    if (!m_db) return;
    d->clearStatements();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    d->sources.clear();
    d->routes.clear();
    d->lock.reset();
}

// ---- StatementDeadline -----------------------------------------------------

namespace {
// Engine steps between two questions whether the time is up: a question costs
// a look at the clock, and a statement that reads a page per row (a lookup in
// a second index) reads a few pages between two of them.
constexpr int kDeadlineSteps = 200;

// StatementDeadline::check, which the wait below asks.
int (*g_deadlineCheck)(void*) = nullptr;

// The wait for a lock another workstation holds, under a deadline: the
// connection's usual wait, given up once the time is up (the statement then
// fails as busy), since the engine's steps, where the deadline is asked
// otherwise, do not run while it waits.
int deadlineBusyWait(void* deadline, int count)
{
    if (g_deadlineCheck(deadline))
        return 0;
    return busyWaitStep(count, kBusyTimeoutMs) ? 1 : 0;
}
} // namespace

StatementDeadline::StatementDeadline(Database& db, std::function<bool()> timeUp) : m_db(db), m_timeUp(std::move(timeUp))
{
    g_deadlineCheck = &StatementDeadline::check;
    if (m_db.m_db) {
        sqlite3_progress_handler(m_db.m_db, kDeadlineSteps, &StatementDeadline::check, this);
        sqlite3_busy_handler(m_db.m_db, &deadlineBusyWait, this);
    }
}

StatementDeadline::~StatementDeadline()
{
    if (m_db.m_db) {
        sqlite3_progress_handler(m_db.m_db, 0, nullptr, nullptr);
        setBusyWait(m_db.m_db, kBusyTimeoutMs);
    }
}

int StatementDeadline::check(void* self)
{
    auto* d = static_cast<StatementDeadline*>(self);
    if (!d->m_stopped && d->m_timeUp())
        d->m_stopped = true;
    return d->m_stopped ? 1 : 0;
}

namespace {

// The largest cache a WideCache gives a file, in KiB.
constexpr qint64 kWideCacheMaxKiB = 1024 * 1024;

} // namespace

WideCache::WideCache(Database& db, const QString& table, qint64 MaxKiB) : m_db(db)
{
    if (!m_db.m_db) return;
    const std::optional<TableRef> r = m_db.d->resolve(table);
    if (!r) return;
    if (r->schema != QLatin1String("main")) m_db.d->ensureAttached(r->schema);
    const char* datei = sqlite3_db_filename(m_db.m_db, r->schema.toUtf8().constData());
    if (!datei || !*datei) return;
    // The file and a quarter more: a cached page takes more memory than its
    // size in the file.
    const qint64 groesse = QFileInfo(QString::fromUtf8(datei)).size() / 1024;
    const qint64 hoechstens = std::max<qint64>(MaxKiB > 0 ? std::min(MaxKiB, kWideCacheMaxKiB) : kWideCacheMaxKiB,
                                               -kCacheSizeKiB);
    const qint64 kib = std::clamp<qint64>(groesse + groesse / 4, -kCacheSizeKiB, hoechstens);
    execRaw(m_db.m_db, QStringLiteral("PRAGMA %1.cache_size=-%2").arg(quoteIdent(r->schema)).arg(kib));
    m_schema = r->schema;
}

WideCache::~WideCache()
{
    if (m_schema.isEmpty() || !m_db.m_db) return;
    try {
        execRaw(m_db.m_db, QStringLiteral("PRAGMA %1.cache_size=%2").arg(quoteIdent(m_schema)).arg(kCacheSizeKiB));
    } catch (const DbError&) {
        // The file was detached meanwhile: it gets the usual cache when it
        // is attached again. A destructor must not throw.
    }
}

void Database::Impl::checkOpen() const
{
    if (!q->m_db)
        throw DbError(ErrorKind::Other, QStringLiteral("Die Datenbank ist geschlossen."), 0, 3420);
}

void Database::Impl::clearStatements()
{
    for (sqlite3_stmt* st : std::as_const(stmts)) sqlite3_finalize(st);
    stmts.clear();
}

sqlite3_stmt* Database::Impl::prepare(const QString& sql, bool cache)
{
    checkOpen();
    if (sqlite3_stmt* st = cache ? stmts.value(sql) : nullptr) return st;
    QString text = sql;
    if (q->m_isLink) {
        QSet<QString> used;
        text = routeLinkedTables(sql, routes, &used);
        for (const QString& schema : std::as_const(used)) ensureAttached(schema);
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(q->m_db, utf8.constData(), int(utf8.size()) + 1, &st, &tail);
    if (rc != SQLITE_OK) throw sqliteError(q->m_db, rc);
    if (!st)
        throw DbError(ErrorKind::Other, QStringLiteral("Die SQL-Anweisung ist leer."));
    if (tail && !onlyBlanks(tail)) {
        sqlite3_finalize(st);
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Es darf nur eine SQL-Anweisung auf einmal ausgeführt werden."));
    }
    if (!cache) return st;
    if (stmts.size() >= kMaxCachedStatements) clearStatements();
    stmts.insert(sql, st);
    return st;
}

void Database::Impl::bind(sqlite3_stmt* st, const Params& params)
{
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Die Anweisung erwartet %1 Parameter, übergeben wurden %2.")
                          .arg(expected)
                          .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            // QVariant() and null values of any type. An empty QString is
            // not null in Qt 6 and is bound as the empty text below.
            rc = sqlite3_bind_null(st, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(st, n, v.toBool() ? 1 : 0); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar: rc = sqlite3_bind_int64(st, n, v.toLongLong()); break;
            case QMetaType::ULong:
            case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, n, qint64(v.toULongLong())); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(st, n, v.toDouble()); break;
            case QMetaType::QDate: {
                const QDate dt = v.toDate();
                if (!dt.isValid()) { rc = sqlite3_bind_null(st, n); break; }
                const QByteArray t = toDbText(dt).toUtf8();
                rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                if (!dt.isValid()) { rc = sqlite3_bind_null(st, n); break; }
                const QByteArray t = toDbText(dt).toUtf8();
                rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QString:
            case QMetaType::QChar: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                throw DbError(ErrorKind::Other,
                              QStringLiteral("Parameter %1 hat einen Typ, der nicht gespeichert werden kann (%2).")
                                  .arg(n)
                                  .arg(QString::fromLatin1(v.typeName())));
            }
        }
        if (rc != SQLITE_OK) throw sqliteError(q->m_db, rc);
    }
}

Recordset Database::Impl::query(const QString& sql, const Params& params, bool cache)
{
    sqlite3_stmt* st = prepare(sql, cache);
    StmtUse use{st, !cache};
    bind(st, params);
    Recordset rs;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        rs.m_columns.append(QString::fromUtf8(sqlite3_column_name(st, i)));
        const char* table = sqlite3_column_table_name(st, i);
        rs.m_tables.append(table ? QString::fromUtf8(table) : QString());
    }
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw sqliteError(q->m_db, rc);
        QList<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.append(columnValue(st, i));
        rs.m_rows.append(std::move(row));
    }
    return rs;
}

qint64 Database::Impl::exec(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = prepare(sql);
    StmtUse use{st};
    bind(st, params);
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw sqliteError(q->m_db, rc);
    }
    return isDml(sql) ? qint64(sqlite3_changes(q->m_db)) : 0;
}

qint64 Database::execute(const QString& sql, const Params& params)
{
    return d->exec(sql, params);
}

Recordset Database::openRecordset(const QString& sql, const Params& params)
{
    return d->query(sql, params);
}

QVariant Database::scalar(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = d->prepare(sql);
    StmtUse use{st};
    d->bind(st, params);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return QVariant();
    if (rc != SQLITE_ROW) throw sqliteError(m_db, rc);
    if (sqlite3_column_count(st) == 0) return QVariant();
    const QVariant v = columnValue(st, 0);
    // A NULL value is returned as a null QVariant of its own (valid type)
    // so that "no row" and "NULL" stay apart.
    return v.isValid() ? v : QVariant::fromValue(nullptr);
}

sqlite3_stmt* Database::beginRows(const QString& sql, const Params& params)
{
    sqlite3_stmt* st = d->prepare(sql);
    try {
        d->bind(st, params);
    } catch (...) {
        endRows(st);
        throw;
    }
    return st;
}

bool Database::nextRow(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw sqliteError(m_db, rc);
}

void Database::endRows(sqlite3_stmt* st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

bool Row::isNull(int i) const
{
    return sqlite3_column_type(m_st, i) == SQLITE_NULL;
}

qint64 Row::integer(int i) const
{
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(m_st, i);
    case SQLITE_NULL: return 0;
    default: return Field(columnValue(m_st, i)).toLongLong();
    }
}

double Row::real(int i) const
{
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_column_double(m_st, i);
    case SQLITE_NULL: return 0;
    default: return Field(columnValue(m_st, i)).toDouble();
    }
}

QString Row::text(int i) const
{
    if (sqlite3_column_type(m_st, i) == SQLITE_NULL) return QString();
    if (sqlite3_column_type(m_st, i) != SQLITE_TEXT) return Field(columnValue(m_st, i)).toString();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                             sqlite3_column_bytes(m_st, i));
}

std::string_view Row::utf8(int i) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(m_st, i))) : std::string_view();
}

QDate Row::date(int i) const
{
    if (sqlite3_column_type(m_st, i) == SQLITE_TEXT) {
        const auto* t = sqlite3_column_text(m_st, i);
        const int n = sqlite3_column_bytes(m_st, i);
        auto ziffern = [t](int von, int anzahl) {
            int wert = 0;
            for (int k = von; k < von + anzahl; ++k) {
                if (t[k] < '0' || t[k] > '9') return -1;
                wert = wert * 10 + (t[k] - '0');
            }
            return wert;
        };
        if (n >= 10 && t[4] == '-' && t[7] == '-' && (n == 10 || t[10] == ' ' || t[10] == 'T')) {
            const int jahr = ziffern(0, 4), monat = ziffern(5, 2), tag = ziffern(8, 2);
            if (jahr >= 0 && monat >= 0 && tag >= 0)
                return QDate(jahr, monat, tag);
        }
    }
    return Field(columnValue(m_st, i)).toDate();
}

namespace {

// How many row changes the log keeps.
constexpr std::size_t kChangeLogSize = 8192;

void rowChanged(void* impl, int, const char*, const char* table, sqlite3_int64 key)
{
    auto* d = static_cast<Database::Impl*>(impl);
    d->changeLog.emplace_back(QString::fromUtf8(table).toLower(), qint64(key));
    if (d->changeLog.size() > kChangeLogSize) {
        d->changeLog.pop_front();
        ++d->changeLogStart;
    }
}

} // namespace

Database::ChangeMark Database::changeMark()
{
    d->checkOpen();
    if (!d->changeLogOn) {
        sqlite3_update_hook(m_db, &rowChanged, d.get());
        d->changeLogOn = true;
    }
    return {d->changeLogStart + d->changeLog.size(), qint64(sqlite3_total_changes(m_db))};
}

namespace {

// The name of a watch's trigger on deletes ('d') or changes ('u').
QString lossTriggerName(int number, char kind)
{
    return QStringLiteral("kv_verlust_%1_%2").arg(number).arg(QLatin1Char(kind));
}

// Called by the triggers of Database::lossMark: one more delete or change
// for the watch whose number is the argument.
void valueLost(sqlite3_context* c, int, sqlite3_value** argv)
{
    auto* d = static_cast<Database::Impl*>(sqlite3_user_data(c));
    const int nummer = sqlite3_value_int(argv[0]);
    for (auto& [schluessel, w] : d->lossWatches)
        if (w.number == nummer)
            ++w.losses;
    sqlite3_result_null(c);
}

} // namespace

std::optional<Database::LossMark> Database::lossMark(const QString& table, const QString& field)
{
    d->checkOpen();
    const std::optional<TableRef> r = d->resolve(table);
    if (!r) return std::nullopt;
    if (r->schema != QLatin1String("main")) d->ensureAttached(r->schema);
    if (!d->lossFunction) {
        const int rc = sqlite3_create_function_v2(m_db, "kv_value_lost", 1, SQLITE_UTF8, d.get(), &valueLost,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw sqliteError(m_db, rc);
        d->lossFunction = true;
    }
    const QString schluessel = r->schema.toLower() + u'\n' + r->name.toLower() + u'\n' + field.toLower();
    auto it = d->lossWatches.find(schluessel);
    if (it == d->lossWatches.end())
        it = d->lossWatches.emplace(schluessel, Impl::LossWatch{int(d->lossWatches.size()) + 1}).first;
    Impl::LossWatch& w = it->second;
    // Triggers of this connection only (the temporary schema): the file
    // itself is not changed. Made anew when they are gone: the files were
    // detached (dropLossTriggers), or the table was dropped and made again.
    const QString loeschen = lossTriggerName(w.number, 'd');
    const QString aendern = lossTriggerName(w.number, 'u');
    const bool da = w.present
                    && d->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' "
                                               "AND name IN (?, ?)"),
                                {loeschen, aendern}, false)
                               .field(0)
                               .toInt()
                           == 2;
    if (!da) {
        d->dropLossTrigger(w.number);
        const QString tabelle = quoteIdent(r->schema) + u'.' + quoteIdent(r->name);
        execRaw(m_db, QStringLiteral("CREATE TEMP TRIGGER %1 AFTER DELETE ON %2 BEGIN SELECT kv_value_lost(%3); END")
                          .arg(quoteIdent(loeschen), tabelle)
                          .arg(w.number));
        execRaw(m_db, QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN SELECT kv_value_lost(%4); END")
                          .arg(quoteIdent(aendern), quoteIdent(field), tabelle)
                          .arg(w.number));
        w.present = true;
        ++w.made;
    }
    LossMark m;
    m.connection = d->serial;
    m.made = w.made;
    m.losses = w.losses;
    m.dataVersion = d->query(QStringLiteral("PRAGMA %1.data_version").arg(quoteIdent(r->schema)), {}, false)
                        .field(0)
                        .toLongLong();
    m.schemaVersion = d->query(QStringLiteral("PRAGMA %1.schema_version").arg(quoteIdent(r->schema)), {}, false)
                          .field(0)
                          .toLongLong();
    m.attachCount = d->attachCount;
    return m;
}

quint64 Database::attachCount() const
{
    return d->attachCount;
}

std::optional<QHash<QString, QSet<qint64>>> Database::changedRowsSince(const ChangeMark& mark)
{
    d->checkOpen();
    const quint64 ende = d->changeLogStart + d->changeLog.size();
    if (!d->changeLogOn || mark.position < d->changeLogStart || mark.position > ende)
        return std::nullopt;
    // Every change the engine counted must be in the log: a row it changed
    // without telling the log (or told but did not count) leaves the answer
    // open.
    if (qint64(ende - mark.position) != qint64(sqlite3_total_changes(m_db)) - mark.totalChanges)
        return std::nullopt;
    QHash<QString, QSet<qint64>> rows;
    for (auto it = d->changeLog.begin() + qint64(mark.position - d->changeLogStart); it != d->changeLog.end(); ++it)
        rows[it->first].insert(it->second);
    return rows;
}

qint64 Database::lastInsertId() const
{
    d->checkOpen();
    return sqlite3_last_insert_rowid(m_db);
}

// ---- transactions ----------------------------------------------------------

void Database::beginTrans()
{
    d->checkOpen();
    if (d->transDepth > 0 && sqlite3_get_autocommit(m_db)) d->transDepth = 0;  // rolled back by the engine
    if (d->transDepth == 0) {
        execRaw(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        d->lockedSchemas.reset();
    } else {
        execRaw(m_db, QStringLiteral("SAVEPOINT kv_sp%1").arg(d->transDepth));
    }
    ++d->transDepth;
}

void Database::beginTrans(const QStringList& tables)
{
    d->checkOpen();
    if (d->transDepth > 0 && sqlite3_get_autocommit(m_db)) d->transDepth = 0;  // rolled back by the engine
    // The file of each table; one that is not found (or none named) takes
    // every file, as does a plain file, the one file there is.
    QList<TableRef> files;
    bool alle = !m_isLink || tables.isEmpty();
    for (const QString& t : tables) {
        if (alle) break;
        const std::optional<TableRef> r = d->resolve(t);
        if (!r) {
            alle = true;
            break;
        }
        if (r->schema != QLatin1String("main")) d->ensureAttached(r->schema);
        files << *r;
    }
    if (d->transDepth == 0) {
        if (alle) {
            beginTrans();
            return;
        }
        execRaw(m_db, QStringLiteral("BEGIN"));
        d->lockedSchemas = QSet<QString>();
        try {
            d->lockFiles(files);
        } catch (...) {
            try {
                execRaw(m_db, QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
            d->lockedSchemas.reset();
            throw;
        }
        d->transDepth = 1;
        return;
    }
    const QString sp = QStringLiteral("kv_sp%1").arg(d->transDepth);
    execRaw(m_db, QStringLiteral("SAVEPOINT ") + sp);
    if (d->lockedSchemas && !alle) {
        try {
            d->lockFiles(files);
        } catch (...) {
            try {
                execRaw(m_db, QStringLiteral("ROLLBACK TO ") + sp);
                execRaw(m_db, QStringLiteral("RELEASE ") + sp);
            } catch (const DbError&) {
            }
            throw;
        }
    }
    ++d->transDepth;
}

void Database::Impl::lockFiles(const QList<TableRef>& tables)
{
    // The engine's own order of the files: main, temp, then the attached
    // files as they were attached. BEGIN IMMEDIATE locks them in this order,
    // so every writer of this program waits for the others in the same
    // order and none holds a file another one waits for while waiting itself.
    QStringList order;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(q->m_db, "PRAGMA database_list", -1, &st, nullptr) != SQLITE_OK)
            throw sqliteError(q->m_db, sqlite3_errcode(q->m_db));
        while (sqlite3_step(st) == SQLITE_ROW)
            order << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
    }
    for (const QString& schema : std::as_const(order)) {
        if (lockedSchemas->contains(schema)) continue;
        for (const TableRef& t : tables) {
            if (t.schema != schema) continue;
            // A delete that matches no row takes the file's write lock as a
            // write would (waiting for another writer with the busy timeout)
            // and writes nothing: the file gets no journal until the
            // transaction really writes it.
            execRaw(q->m_db, QStringLiteral("DELETE FROM %1 WHERE 0").arg(t.qualified()));
            lockedSchemas->insert(schema);
            break;
        }
    }
}

void Database::commitTrans()
{
    d->checkOpen();
    if (d->transDepth == 0 || sqlite3_get_autocommit(m_db)) {
        d->transDepth = 0;
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Es wurde versucht, eine Transaktion abzuschließen, die nicht begonnen wurde."),
                      0, 3034);
    }
    if (d->transDepth == 1) {
        execRaw(m_db, QStringLiteral("COMMIT"));
        d->lockedSchemas.reset();
    } else {
        execRaw(m_db, QStringLiteral("RELEASE kv_sp%1").arg(d->transDepth - 1));
    }
    --d->transDepth;
}

void Database::rollback()
{
    d->checkOpen();
    if (d->transDepth == 0 || sqlite3_get_autocommit(m_db)) {
        const bool had = d->transDepth > 0;
        d->transDepth = 0;
        if (had) return;  // the engine rolled back already after a failure
        throw DbError(ErrorKind::Other,
                      QStringLiteral("Es wurde versucht, eine Transaktion zurückzusetzen, die nicht begonnen wurde."),
                      0, 3034);
    }
    if (d->transDepth == 1) {
        d->lockedSchemas.reset();
        execRaw(m_db, QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("kv_sp%1").arg(d->transDepth - 1);
        execRaw(m_db, QStringLiteral("ROLLBACK TO ") + sp);
        execRaw(m_db, QStringLiteral("RELEASE ") + sp);
    }
    --d->transDepth;
}

bool Database::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void Database::readTogether(const std::function<void()>& Reads)
{
    d->checkOpen();
    if (!sqlite3_get_autocommit(m_db)) {
        Reads();
        return;
    }
    // A file that could not be attached is tried again first, as a read
    // outside a transaction would: no file can be attached within one.
    for (auto& [key, src] : d->sources)
        if (!src->attached) d->attach(*src);
    // Deferred: each file's shared lock is taken at its first read.
    execRaw(m_db, QStringLiteral("BEGIN"));
    try {
        Reads();
    } catch (...) {
        if (!sqlite3_get_autocommit(m_db)) {
            try {
                execRaw(m_db, QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
        }
        throw;
    }
    if (!sqlite3_get_autocommit(m_db)) execRaw(m_db, QStringLiteral("COMMIT"));
}

// ---- link list -------------------------------------------------------------

void Database::Impl::loadLinks()
{
    links.clear();
    for (Recordset rs = query(QStringLiteral("SELECT Name, Role, Path FROM main.kvLinks ORDER BY rowid"));
         !rs.eof(); rs.moveNext()) {
        LinkInfo l;
        l.name = rs.field(0).toString();
        l.role = linkRoleFromName(rs.field(1).toString()).value_or(LinkRole::Main);
        l.path = rs.field(2).toString();
        links.append(l);
    }
}

void Database::Impl::dropLossTrigger(int number)
{
    for (const char art : {'d', 'u'})
        execRaw(q->m_db, QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(quoteIdent(lossTriggerName(number, art))));
}

void Database::Impl::dropLossTriggers()
{
    for (auto& [schluessel, w] : lossWatches) {
        if (!w.present)
            continue;
        w.present = false;
        try {
            dropLossTrigger(w.number);
        } catch (const DbError&) {
        }
    }
}

void Database::Impl::detachAll()
{
    clearStatements();
    dropLossTriggers();
    for (auto& [key, src] : sources) {
        if (src->attached) {
            try {
                execRaw(q->m_db, QStringLiteral("DETACH DATABASE ") + src->schema);
            } catch (const DbError&) {
            }
        }
    }
    sources.clear();
    routes.clear();
}

void Database::Impl::attachWith(Source& src, const QByteArray& key)
{
    // Path and key are bound parameters: the password never appears in SQL text.
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(src.schema).toUtf8();
    int rc = sqlite3_prepare_v2(q->m_db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) throw sqliteError(q->m_db, rc);
    // A file this user may not write by its mode is attached for reading
    // only (see openKeyed).
    const QByteArray p = modeAllowsWritingFile(src.path)
                             ? QFile::encodeName(src.path)
                             : QUrl::fromLocalFile(QFileInfo(src.path).absoluteFilePath()).toEncoded()
                                   + QByteArrayLiteral("?mode=ro");
    sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw sqliteError(q->m_db, rc);
    src.attached = true;
    ++attachCount;
    try {
        execRaw(q->m_db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(src.schema));
        execRaw(q->m_db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(src.schema));
        execRaw(q->m_db, QStringLiteral("PRAGMA %1.cache_size=%2").arg(src.schema).arg(kCacheSizeKiB));
        // The file may be attached without having been opened on its own
        // before: an older one is reindexed here as its own open would.
        collationOrderSettle(q->m_db, false, src.schema);
    } catch (const DbError&) {
        execRaw(q->m_db, QStringLiteral("DETACH DATABASE ") + src.schema);
        src.attached = false;
        throw;
    }
}

void Database::Impl::attach(Source& src)
{
    src.error.reset();
    try {
        if (!QFileInfo(src.path).isFile())
            throw DbError(ErrorKind::FileMissing,
                          QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(src.path));
        // An empty file is no database: attached, the engine would take it
        // for a new one and settling its indexes would write its first page.
        if (QFileInfo(src.path).size() == 0)
            throw DbError(ErrorKind::CannotOpen, QString(), SQLITE_NOTADB);
        if (!src.lock) src.lock = FileLock::shared(src.path, kBusyTimeoutMs);
        // The key derived when the file was opened before (the start's probe)
        // spares the second derivation.
        openWithDerivedKey(src.path, password, [&](const QByteArray& key) { attachWith(src, key); });
    } catch (const DbError& e) {
        src.lock.reset();
        if (e.kind() == ErrorKind::CannotOpen)
            src.error = DbError(ErrorKind::CannotOpen,
                                QStringLiteral("Die Datenbank '%1' kann nicht geöffnet werden: falsches Kennwort "
                                               "oder keine gültige Datenbankdatei.")
                                    .arg(QFileInfo(src.path).fileName()),
                                e.sqliteCode());
        else
            src.error = e;
    }
}

void Database::Impl::attachSources()
{
    detachAll();
    QSet<QString> taken;
    for (const LinkInfo& l : std::as_const(links)) {
        const QString key = canonicalKey(l.path);
        auto it = sources.find(key);
        if (it == sources.end()) {
            QString base = QStringLiteral("kv_") + linkRoleName(l.role);
            QString schema = base;
            for (int n = 2; taken.contains(schema); ++n) schema = base + QString::number(n);
            taken.insert(schema);
            auto src = std::make_unique<Source>();
            src->schema = schema;
            src->path = key;
            it = sources.emplace(key, std::move(src)).first;
            if (!sqlite3_get_autocommit(q->m_db)) {
                it->second->error = DbError(ErrorKind::Other,
                                            QStringLiteral("Eine Datei kann nicht während einer Transaktion "
                                                           "verknüpft werden."));
            } else {
                attach(*it->second);
            }
        }
        routes.insert(l.name.toLower(), LinkTarget{it->second->schema, l.name});
    }
}

void Database::Impl::ensureAttached(const QString& schema)
{
    for (auto& [key, src] : sources) {
        if (src->schema != schema) continue;
        if (src->attached) return;
        // The file may have appeared since (or the path was mended): try again.
        if (sqlite3_get_autocommit(q->m_db)) attach(*src);
        if (src->attached) return;
        if (src->error) throw *src->error;
        throw DbError(ErrorKind::CannotOpen,
                      QStringLiteral("Die Datenbank '%1' ist nicht verbunden.").arg(src->path));
    }
}

std::optional<QString> Database::Impl::attachedSchema(const QString& key)
{
    const auto it = sources.find(key);
    if (it == sources.end())
        return std::nullopt;
    Source& src = *it->second;
    if (!src.attached && sqlite3_get_autocommit(q->m_db))
        attach(src);
    if (!src.attached)
        return std::nullopt;
    return src.schema;
}

QList<LinkInfo> Database::links()
{
    d->checkOpen();
    return d->links;
}

void Database::addLink(const LinkInfo& link)
{
    d->checkOpen();
    if (!m_isLink)
        throw DbError(ErrorKind::Other, QStringLiteral("Die Datenbank ist keine Verknüpfungsdatenbank."));
    if (d->routes.contains(link.name.toLower()) || d->resolve(link.name))
        throw DbError(ErrorKind::ObjectExists,
                      QStringLiteral("Die Tabelle '%1' ist bereits vorhanden.").arg(link.name), 0, 3012);
    d->exec(QStringLiteral("INSERT INTO main.kvLinks (Name, Role, Path) VALUES (?, ?, ?)"),
            {link.name, linkRoleName(link.role), QFileInfo(link.path).absoluteFilePath()});
    d->loadLinks();
    d->attachSources();
}

void Database::relink(LinkRole role, const QString& path)
{
    d->checkOpen();
    d->exec(QStringLiteral("UPDATE main.kvLinks SET Path = ? WHERE Role = ?"),
            {QFileInfo(path).absoluteFilePath(), linkRoleName(role)});
    d->loadLinks();
    d->attachSources();
}

void Database::relinkTable(const QString& name, LinkRole role, const QString& path)
{
    setLinks({LinkInfo{name, role, QFileInfo(path).absoluteFilePath()}});
}

void Database::setLinks(const QList<LinkInfo>& links)
{
    d->checkOpen();
    // A savepoint, not BEGIN IMMEDIATE: only the link file is written, so
    // only its write lock is taken and only it is synced.
    execRaw(m_db, QStringLiteral("SAVEPOINT kv_links"));
    try {
        for (const LinkInfo& l : links) {
            const qint64 n =
                d->exec(QStringLiteral("UPDATE main.kvLinks SET Role = ?, Path = ? WHERE Name = ? COLLATE BINARY"),
                        {linkRoleName(l.role), l.path, l.name});
            if (n == 0)
                throw DbError(ErrorKind::TableMissing,
                              QStringLiteral("Die Tabelle '%1' wurde nicht gefunden.").arg(l.name));
        }
        execRaw(m_db, QStringLiteral("RELEASE kv_links"));
    } catch (...) {
        try {
            execRaw(m_db, QStringLiteral("ROLLBACK TO kv_links"));
            execRaw(m_db, QStringLiteral("RELEASE kv_links"));
        } catch (const DbError&) {
        }
        throw;
    }
    d->loadLinks();
    d->attachSources();
}

bool Database::removeLink(const QString& name)
{
    d->checkOpen();
    const qint64 n = d->exec(QStringLiteral("DELETE FROM main.kvLinks WHERE Name = ? COLLATE BINARY"), {name});
    d->loadLinks();
    d->attachSources();
    return n > 0;
}

} // namespace kv::db
