#pragma once
// The database layer: SQLCipher files standing in for Jet database files,
// opened through one Workspace, with Jet's behaviour where the program relies
// on it (case-blind German text compare, Text(n) limits, never reused
// AutoIncrement keys, linked tables of a link database).
//
// Every value reaches SQL as a bound parameter; SQL text never carries data.
// Parameters are QVariants:
//   QVariant()            -> NULL
//   QString               -> text (an empty QString is the empty text, not NULL)
//   int/qint64            -> whole number
//   double                -> REAL
//   bool                  -> 1 / 0
//   QDate                 -> "YYYY-MM-DD"
//   QDateTime             -> "YYYY-MM-DD HH:MM:SS" (date only when the time is 00:00:00)
#include "platform/db/SchemaDef.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::db {

// What went wrong, in the kinds callers test for. jetNumber() gives the Jet
// error number where the program's handlers know one.
enum class ErrorKind {
    Other,
    FileMissing,       // 3024
    CannotOpen,        // wrong password or not a database (SQLCipher cannot tell)
    TableMissing,      // 3078
    FieldMissing,      // 3265
    DuplicateKey,      // 3022
    Locked,            // 3356 / 3008: held by another workstation, busy timeout ran out
    DiskOrPermission,  // full disk, read-only file or folder, I/O failure
    TextTooLong,       // a Text(n) limit
    ZeroLength,        // empty text where the field does not allow it
    Required,          // NULL in a required field
    ObjectExists,      // 3010/3012/3191/3284: table, field, link or index exists
};

class DbError : public std::runtime_error {
public:
    // jetNumber 0: the usual number of the kind (ObjectExists: 3010 table,
    // 3012 link, 3191 field, 3284 index are passed in by the thrower).
    DbError(ErrorKind kind, const QString& description, int sqliteCode = 0, int jetNumber = 0);
    ErrorKind kind() const { return m_kind; }
    int jetNumber() const;
    // German text for the user ("Der Text im Feld 'Kürzel' ist zu lang ...").
    QString description() const { return m_description; }
    int sqliteCode() const { return m_sqliteCode; }

private:
    ErrorKind m_kind;
    QString m_description;
    int m_sqliteCode;
    int m_jetNumber;
};

// One value read from a row. Null is kept apart from the empty text.
class Field {
public:
    Field() = default;
    explicit Field(QVariant v) : m_value(std::move(v)) {}
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    QVariant value() const { return m_value; }
    QString toString() const;           // null -> ""
    qint64 toLongLong() const;          // null -> 0
    int toInt() const { return int(toLongLong()); }
    double toDouble() const;            // null -> 0
    bool toBool() const;                // 1/0; null -> false
    QDate toDate() const;               // null or unreadable -> invalid date
    QDateTime toDateTime() const;

private:
    QVariant m_value;
};

// A read-only row set, fully read when opened (a snapshot): forward reading
// with eof()/moveNext(), also moveFirst() and recordCount().
class Recordset {
public:
    Recordset() = default;
    bool eof() const { return m_pos >= m_rows.size(); }
    void moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void moveFirst() { m_pos = 0; }
    int recordCount() const { return int(m_rows.size()); }
    int fieldCount() const { return int(m_columns.size()); }
    bool hasField(const QString& name) const;
    // Fields of the current row by name (case-blind, "tbl.Feld" or "Feld")
    // or by position. Reading past the end throws DbError.
    Field field(const QString& name) const;
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }

private:
    friend class Database;
    int columnIndex(const QString& name) const;
    QStringList m_columns;
    QStringList m_tables;   // source table of each column ("" for expressions)
    QList<QList<QVariant>> m_rows;
    int m_pos = 0;
};

using Params = QList<QVariant>;

// One row of a typed read (Database::forEachRow): the values as the engine
// holds them, read by position without a detour through QVariant. Valid only
// inside the call that received it.
class Row {
public:
    explicit Row(sqlite3_stmt* st) : m_st(st) {}
    bool isNull(int i) const;
    qint64 integer(int i) const;   // null -> 0
    double real(int i) const;      // null -> 0
    bool boolean(int i) const { return real(i) != 0; }  // as Field::toBool()
    QString text(int i) const;     // null -> ""
    // The bytes of a value as text (UTF-8, as the engine hands a text to a
    // function), without a copy: valid until the next row; empty for Null.
    std::string_view utf8(int i) const;
    // A stored date ("YYYY-MM-DD", with or without a time of day); other
    // values as Field::toDate() reads them.
    QDate date(int i) const;

private:
    sqlite3_stmt* m_st;
};

// Description of a field as it exists in a file (Jet's Field object).
struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;              // Jet's size: see jetFieldSize()
    bool allowZeroLength = true;
    bool required = false;
    bool autoIncrement = false;
    QVariant defaultValue;
};

// Where a linked table of a link database points.
enum class LinkRole { Central, Main, Central0 /* Address of instance 0 */ };

struct LinkInfo {
    QString name;   // the table's name, letter case as stored
    LinkRole role = LinkRole::Main;
    QString path;   // the source file; never a password
};

class Database;
using DatabasePtr = std::shared_ptr<Database>;

// One open database file (or a link database with its source files attached).
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }
    bool isLinkDatabase() const { return m_isLink; }
    // False after Workspace::close(): every further call throws.
    bool isOpen() const { return m_db != nullptr; }

    // Runs one statement (exactly one; a second one in the text is refused);
    // returns the number of rows changed by INSERT/UPDATE/DELETE, else 0.
    // On a link database the names of linked tables are routed to their
    // files (LinkRouting.h).
    qint64 execute(const QString& sql, const Params& params = {});
    Recordset openRecordset(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid QVariant when there is no
    // row; a NULL value gives a valid QVariant that isNull().
    QVariant scalar(const QString& sql, const Params& params = {});
    // Runs a query and hands each row to each as it is stepped (no snapshot,
    // no QVariant per value): for the reads that draw thousands of rows.
    // An exception thrown by each ends the read and passes on.
    template <typename F>
    void forEachRow(const QString& sql, const Params& params, F&& each)
    {
        sqlite3_stmt* st = beginRows(sql, params);
        try {
            while (nextRow(st))
                each(Row(st));
        } catch (...) {
            endRows(st);
            throw;
        }
        endRows(st);
    }
    // The key of the last insert on this connection.
    qint64 lastInsertId() const;

    // A place in the log of the rows this connection changes.
    struct ChangeMark {
        quint64 position = 0;      // log entries before it
        qint64 totalChanges = 0;   // the engine's count of changed rows then
    };
    // The rows this connection inserts, updates or deletes (a trigger's
    // writes too) are logged by table from the first mark on; the log keeps
    // the latest few thousand. Commits of other connections are not in it
    // (PRAGMA data_version tells of those).
    ChangeMark changeMark();
    // The keys of the rows changed since the mark, by table name in lower
    // case (the same name in several attached files is one). None when the
    // log cannot tell: it does not reach back that far, or rows changed
    // that it did not see (a whole table emptied at once, a statement that
    // failed half-way, a row replaced on a conflict).
    std::optional<QHash<QString, QSet<qint64>>> changedRowsSince(const ChangeMark& mark);
    // A mark that moves whenever values of a field may have left a table:
    // this connection deleted a row of it or changed the field (temporary
    // triggers of this connection count them; a row replaced on a conflict is
    // not counted), another connection committed to the table's file, the
    // file was attached anew, or its schema changed. Inserts do not move it.
    // A reader that keeps a finding about the field's values (every number
    // up to n is carried) keeps it while the mark stays the same. None when
    // the table is not found. Throws DbError when the engine fails.
    struct LossMark {
        quint64 connection = 0;  // this connection among those of the process
        quint64 made = 0;        // how often the triggers were made
        quint64 losses = 0;      // deletes and changes they counted
        qint64 dataVersion = 0;  // of the table's file
        qint64 schemaVersion = 0;
        quint64 attachCount = 0;
        bool operator==(const LossMark&) const = default;
    };
    std::optional<LossMark> lossMark(const QString& table, const QString& field);
    // How many times a file was attached to this connection. A file attached
    // again starts its PRAGMA data_version anew, so a reader that compares
    // data versions compares this too.
    quint64 attachCount() const;

    // Transactions (BEGIN IMMEDIATE: a writer waits for another workstation
    // instead of failing later). On a link database one transaction spans
    // every attached file. Nested beginTrans() calls become savepoints.
    // commitTrans()/rollback() without a transaction throw (Jet 3034).
    void beginTrans();
    // A write transaction that takes the write locks of the files holding
    // these tables only (a linked table: its source file; a local table: the
    // link database itself). Its commit syncs those files alone, without a
    // journal over every file when it writes one, and other workstations may
    // write the other files meanwhile. The locks are taken one after another
    // in the order the files are attached, the order in which beginTrans()
    // takes all of them; each waits for another workstation's writer as
    // beginTrans() does, before anything is read. A table that is not found
    // takes every file, as beginTrans() does.
    // Files the transaction only reads are read under a shared lock until it
    // ends (another writer's commit there waits for it). Name every table it
    // writes: a file written without being named takes its write lock at that
    // write, and fails at once (Locked) when this transaction has read it
    // already while another workstation writes it. Two of these transactions
    // never wait for each other as long as each reads, beside its own files,
    // only files attached after them.
    // Nested: a savepoint that also takes the locks of the named files the
    // transaction does not hold yet (a nested beginTrans() takes none).
    void beginTrans(const QStringList& tables);
    void commitTrans();
    void rollback();
    bool inTransaction() const;
    // Runs Reads in one read transaction: every statement sees the same
    // state of every file, and each file's header is looked at once, at its
    // first read, instead of at every statement (on a slow shared folder a
    // read of the folder for each file each statement touches). The files'
    // shared locks are held until Reads ends, and another workstation's
    // commit waits for that: keep it to reads of a moment. Reads must not
    // write the shared files (a write transaction in it fails). Inside a
    // transaction already it just runs Reads.
    void readTogether(const std::function<void()>& Reads);

    // Schema (Jet's TableDefs / Fields / Indexes). Names compare case-blind.
    // On a link database these answer for the link list and the local tables.
    bool tableExists(const QString& table);
    bool fieldExists(const QString& table, const QString& field);
    bool indexExists(const QString& table, const QString& logicalIndexName);
    QStringList tableNames();
    // The statement of a schema object of the table (kind "trigger" or
    // "index"), from the file that holds the table (a linked table's source
    // file); "" when there is none.
    QString schemaObjectSql(const QString& table, const QString& kind, const QString& name);
    // The schema name (quoted) under which this connection sees the file
    // that holds the table (a linked table's source file, attached when it
    // is not yet); "" when there is no such table. For statements that name
    // the file of a schema object themselves ("DROP INDEX schema.name").
    QString schemaOf(const QString& table);
    QList<FieldInfo> fields(const QString& table);
    FieldInfo fieldInfo(const QString& table, const QString& field); // throws FieldMissing
    void createTable(const TableDef& def);                 // throws ObjectExists
    void addField(const QString& table, const FieldDef& def);  // throws ObjectExists
    void addIndex(const QString& table, const IndexDef& def);  // throws ObjectExists / DuplicateKey
    // The indexes of a table as stored (logical name, fields, unique; a
    // primary index reads as unique, primary false). Indexes over part of
    // the rows (schemaObjectSql) are not among them.
    QList<IndexDef> indexesOf(const QString& table);
    // Removes an index by its logical name (letter case ignored); throws
    // (3265) when the table has none of that name.
    void dropIndex(const QString& table, const QString& logicalIndexName);
    // Removes a local table of the file (its indexes and triggers with it);
    // throws TableMissing when there is none.
    void dropTable(const QString& table);
    // Removes a field (a table rebuild keeping every other field, index and
    // the counter; the field's own indexes go with it). Throws FieldMissing.
    void dropField(const QString& table, const QString& field);
    // Table rebuilds that keep every row (SQLite 3.15 has no RENAME COLUMN),
    // the indexes, triggers and the AutoIncrement counter. Inside a
    // transaction of the caller a rebuild is part of it.
    void renameField(const QString& table, const QString& from, const QString& to);
    void changeField(const QString& table, const QString& field, const FieldDef& newDef);
    void setFieldDefault(const QString& table, const QString& field, const QVariant& def);

    // Link list of a link database.
    QList<LinkInfo> links();
    // Adds a link (ObjectExists/3012 when the name is taken by a link or a
    // local table, letter case ignored) and attaches its file.
    void addLink(const LinkInfo& link);
    // Points every link of a role at a new file and re-attaches. A file that
    // is missing or refuses the password leaves its links in the list; using
    // them throws FileMissing / CannotOpen.
    void relink(LinkRole role, const QString& path);
    // Points one link (exact name) at a new file.
    void relinkTable(const QString& name, LinkRole role, const QString& path);
    // Gives each listed link (exact name) the role and path listed, in one
    // write, and attaches the files once: a change of several roles opens
    // each file once, not once per role. Paths are stored as given, so the
    // list links() returned before sets the links back exactly. Links not
    // listed stay as they are. A name that is no link throws TableMissing,
    // and nothing is changed.
    void setLinks(const QList<LinkInfo>& links);
    // Removes a link (exact name); false when there is none.
    bool removeLink(const QString& name);

    // The raw handle, for the benchmark's comparison and for
    // sqlite3_interrupt from another thread (a reader's own connection).
    sqlite3* handle() const { return m_db; }

    struct Impl;

private:
    friend class Workspace;
    friend class StatementDeadline;
    friend class WideCache;
    Database();
    sqlite3_stmt* beginRows(const QString& sql, const Params& params);
    bool nextRow(sqlite3_stmt* st);
    void endRows(sqlite3_stmt* st);
    void closeConnection();
    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_isLink = false;
    std::unique_ptr<Impl> d;
};

// A write transaction for one block: begun on construction, rolled back when
// the guard ends without commit() (an exception on the way), so no caller
// leaves a transaction open on the shared files.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.beginTrans(); }
    // Locks only the files of these tables (Database::beginTrans(tables)).
    Transaction(Database& db, const QStringList& tables) : m_db(db) { m_db.beginTrans(tables); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (const DbError&) {
                // The connection was closed meanwhile or refused the
                // rollback: the open transaction ends with the connection,
                // nothing of it is kept. A destructor must not throw.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        m_db.commitTrans();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

// A time limit for the statements of a connection while it lives: the
// engine asks timeUp every few hundred of its steps (also right after a page
// read that took long), and once it answers true the statement running then
// fails with a DbError and stopped() is true from then on. A wait for a lock
// another workstation holds asks timeUp too (the engine takes no step while
// it waits): once it answers true the wait is given up and the statement
// fails as busy (ErrorKind::Locked), stopped() true as well. For reads that
// must leave the window answering and can be taken up again in smaller
// parts; never around a write. One at a time on a connection; it sets the
// connection's usual wait (kBusyTimeoutMs) again when it ends.
class StatementDeadline {
public:
    StatementDeadline(Database& db, std::function<bool()> timeUp);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline&) = delete;
    StatementDeadline& operator=(const StatementDeadline&) = delete;
    bool stopped() const { return m_stopped; }

private:
    static int check(void* self);
    Database& m_db;
    std::function<bool()> m_timeUp;
    bool m_stopped = false;
};

// A page cache as large as the file that holds a table (a linked table: its
// source file), at most 1 GiB, while the guard lives; the usual one again
// afterwards, which gives the memory back. For a write that changes pages all
// over a large file: with the usual cache the engine writes changed pages out
// before the commit and reads them in again, decrypting each once more, all
// while it holds the file's write lock. Pages read before the write lock is
// taken stay in the cache for the write as long as no other connection
// commits to the file meanwhile (the engine drops them when one did).
// Nothing happens when the table is not found. MaxKiB (when above 0) bounds
// the cache below the file's size, for a guard that lives as long as its
// connection (the usual cache is the least either way).
class WideCache {
public:
    WideCache(Database& db, const QString& table, qint64 MaxKiB = 0);
    ~WideCache();
    WideCache(const WideCache&) = delete;
    WideCache& operator=(const WideCache&) = delete;

private:
    Database& m_db;
    QString m_schema;  // the file's schema; empty when nothing was changed
};

// Result of a quiet probe: never a message, never an exception.
// CannotOpen: the file is there but refuses the password or is no database.
// FileReadOnly / FolderReadOnly: it opens and has the table, but it or its
// folder (where the journal of every write goes) cannot be written.
// Held: another program holds the file for itself (a restore, compacting);
// nothing is known of its password or contents.
enum class OpenStatus { Ok, FileMissing, CannotOpen, TableMissing, FileReadOnly, FolderReadOnly, Held };

// The engine's default workspace: opens each file once per program run and
// hands out the same connection to every caller.
class Workspace {
public:
    static Workspace& instance();

    // Opens (or returns the already open) file. Throws DbError (FileMissing,
    // CannotOpen, ...). password may be empty (the holiday database).
    DatabasePtr openDatabase(const QString& path, const QString& password);
    // Opens a link database and attaches the files its links point at.
    DatabasePtr openLinkDatabase(const QString& path, const QString& password);
    // What opens a connection of its own to the files an open connection
    // has (the same file and password, a link database with its links
    // attached), outside the cache: for a reader on another thread, which
    // alone uses it and opens it there (the opener touches no state of the
    // workspace). The opener throws as openLinkDatabase.
    std::function<DatabasePtr()> separateOpener(const Database& like);
    // Called by close() and closeAll() before they close anything: the
    // holder of a separate connection closes it there, so that a compact,
    // a restore or a backup finds the files as free as the cache leaves
    // them. Returns the key for removeCloseHook. GUI thread only.
    int addCloseHook(std::function<void()> hook);
    void removeCloseHook(int key);
    // Creates a new, empty database file (fails when it exists).
    DatabasePtr createDatabase(const QString& path, const QString& password);
    // Creates a new link database with an empty link list.
    DatabasePtr createLinkDatabase(const QString& path, const QString& password);

    // Probes a file: opens it, reads the table and checks that the file and
    // its folder can be written, by trying (no message, no exception). An
    // empty file cannot be opened (CannotOpen) and is left untouched; a file
    // another program holds for itself answers Held at once, without the
    // wait of an open.
    OpenStatus probe(const QString& path, const QString& password, const QString& table);

    // Asks the file at path through an open link database that has it
    // attached with this password, without opening the file again: whether
    // it has the table, or with field the table's field, or with index the
    // table's index (logical name). None when no open link database has the
    // file attached (the caller then opens the file itself).
    std::optional<bool> attachedHas(const QString& path, const QString& password, const QString& table,
                                    const QString& field = QString(), const QString& index = QString());

    // Closes a file's cached connection (before copying, compacting or
    // replacing the file): the Database object is closed for every holder
    // (further calls throw). A link connection keeps its attached source
    // files open until the link database itself is closed. closeAll() at
    // program end.
    void close(const QString& path);
    void closeAll();

    // Jet's RepairDatabase: an integrity check; false when the file is
    // damaged or cannot be opened.
    bool repair(const QString& path, const QString& password);
    // Jet's CompactDatabase (VACUUM): refuses (ErrorKind::Locked) while any
    // connection, in this or another process, has the file open, this
    // workspace's own included: close(path) first. Every open through the
    // layer holds a shared lock on the side lock file "<name>.ldb".
    void compact(const QString& path, const QString& password);

private:
    Workspace() = default;
    DatabasePtr openCached(const QString& path, const QString& password, bool link);
    // A new connection to the file at the canonical path, under the shared
    // file lock (the cache is the caller's business).
    static DatabasePtr newConnection(const QString& key, const QByteArray& password);
    // The open link database that has the file (canonical path key)
    // attached with password, and the file's schema there.
    std::optional<std::pair<DatabasePtr, QString>> attachedSource(const QString& key, const QByteArray& password);
    // True when an open link database with password has the file as a
    // source and could not attach it because the file refused the key or
    // is no database.
    bool refusedSource(const QString& key, const QByteArray& password) const;
    QHash<QString, DatabasePtr> m_open;  // canonical path -> connection
    QHash<int, std::function<void()>> m_closeHooks;
    int m_nextHook = 0;
    void runCloseHooks();
};

// Registers the collation DE and the SQL functions that stand in for Jet's
// behaviour on a connection (the layer does this on every connection it
// opens; raw connections, e.g. the benchmark's, call it themselves).
// See SqlFunctions.h for the functions.
void registerFunctions(sqlite3* db);

// Money: amounts are Doubles; compare and round them in whole cents.
namespace money {
qint64 cents(double amount);              // rounded half away from zero
double round2(double amount);
bool equal(double a, double b);           // same number of cents
int compare(double a, double b);          // -1, 0, 1 by cents
}

// Canonical date text as stored.
QString toDbText(const QDate& d);
QString toDbText(const QDateTime& dt);

} // namespace kv::db
