#pragma once
// Internals shared by the database layer's source files (not for callers).
#include "platform/db/BusyWait.h"
#include "platform/db/Database.h"
#include "platform/db/FileLock.h"
#include "platform/db/LinkRouting.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <map>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace kv::db {

// Page cache per attached file, in KiB (negative: SQLite reads it as KiB).
constexpr int kCacheSizeKiB = -32768;

// Canonical path of a file (also when it does not exist yet): the key of the
// connection cache and of attached files.
QString canonicalKey(const QString& path);

// The DbError for a failed SQLite call on db.
DbError sqliteError(sqlite3* db, int rc);
// Opens and keys a connection, verifies the key, sets journal mode and busy
// timeout and registers the functions. Throws FileMissing / CannotOpen / ...
// readOnly: the file is only read and never written (no index rebuild).
// singleThread: the connection is only ever used by the thread that opened
// it (the workspace's connections, all on the main thread): the engine
// skips its lock around every call.
sqlite3* openConnection(const QString& path, const QByteArray& password, bool create, bool readOnly = false,
                        bool singleThread = false);
// Runs a statement without parameters; throws on failure.
void execRaw(sqlite3* db, const QString& sql);

// Derived keys (KeyCache.cpp). Deriving a file's key from the password is
// the costly part of opening it (many rounds of PBKDF2, on purpose). The
// layer derives it once per file and password in a process, as the engine
// does, and hands the engine the key itself ("x'<hex>'", the engine's raw
// key form) on every later open of that file: the probe's connection and the
// link connection's attach then cost one derivation, not two.
// The key for the file at path, derived now or kept from before; empty when
// none is to be used (no password, no file, a file too short to carry the
// salt, or the derivation found not to agree with the engine's): the
// password is then handed over as it is.
QByteArray derivedKey(const QString& path, const QByteArray& password);
// The engine's key derivation itself (PBKDF2-HMAC-SHA1, 64,000 rounds, 32
// bytes) in the raw key form "x'<hex>'".
QByteArray pbkdf2Key(const QByteArray& password, const QByteArray& salt);
// How an open with a key from derivedKey() went: it opened the file (the
// derivation agrees with the engine's); the file refused it (the key is
// dropped; true when the caller should try the password itself, as long as
// no derived key has opened a file in this process); the password opened a
// file that refused the derived key (no more derived keys in this process).
void derivedKeyAccepted();
bool derivedKeyRefused(const QString& path);
void derivedKeyDisagrees();
// Every open of a file by the layer: open(key) with the key derivedKey()
// gives for the file, telling the cache how it went; with the password
// itself when there is no such key, or when the file refuses it and
// derivedKeyRefused() says to try the password. open throws DbError (a
// refused key: CannotOpen); any other error than a refused key, and the
// password's own failure, go to the caller.
void openWithDerivedKey(const QString& path, const QByteArray& password,
                        const std::function<void(const QByteArray& key)>& open);
// How many keys derivedKey() has derived in this process (for the tests).
int keyDerivations();
// The keys derived so far, one line each (salt and password hash, key), and
// taking such lines in: test programs whose processes open copies of the
// same template files derive each key once, not once per process. A key
// taken in that the engine refuses is dropped like any other.
QByteArray derivedKeysExport();
void derivedKeysImport(const QByteArray& lines);

QString linkRoleName(LinkRole role);
std::optional<LinkRole> linkRoleFromName(const QString& name);

struct TableRef {
    QString schema;  // "main" or an attached schema
    QString name;    // as stored
    QString qualified() const { return schema + u'.' + quoteIdent(name); }
};

struct IndexInfo {
    QString physicalName;
    QString logicalName;
    QStringList columns;
    bool unique = false;
    bool partial = false;  // over part of the rows (CREATE INDEX ... WHERE)
    bool expression = false;  // over an expression of the row's fields
    // Made from its stored statement, not from a column list: the file's
    // own objects, which the table's definition does not show.
    bool ownStatement() const { return partial || expression; }
};

struct Database::Impl {
    explicit Impl(Database* owner);
    Database* q;
    quint64 serial;  // this connection among those of the process
    QByteArray password;
    QHash<QString, sqlite3_stmt*> stmts;  // SQL as the caller wrote it -> prepared
    int transDepth = 0;
    // The schemas whose write lock the open transaction took by name
    // (beginTrans(tables)); none while it holds every file's or none is open.
    std::optional<QSet<QString>> lockedSchemas;
    std::unique_ptr<FileLock> lock;       // of the file itself

    // The log of changed rows (Database::changeMark): table (lower case)
    // and key of each change, the oldest dropped beyond kChangeLogSize.
    bool changeLogOn = false;
    std::deque<std::pair<QString, qint64>> changeLog;
    quint64 changeLogStart = 0;  // position of changeLog.front()

    // The watched fields of Database::lossMark, by schema, table and field
    // (lower case): the number in their temporary triggers' names, how often
    // the triggers were made, whether they are in place and how many deletes
    // and changes they counted.
    struct LossWatch {
        int number = 0;
        quint64 made = 0;
        bool present = false;
        quint64 losses = 0;
    };
    std::map<QString, LossWatch> lossWatches;
    bool lossFunction = false;
    // Drops the two triggers of the watch with that number, where they are.
    void dropLossTrigger(int number);
    // Drops the triggers of every watch; done before files are detached: a
    // trigger left on a file no longer attached would never fire again, and
    // the engine cannot drop it safely then.
    void dropLossTriggers();

    // Link database
    struct Source {
        QString schema;
        QString path;
        bool attached = false;
        std::unique_ptr<FileLock> lock;
        std::optional<DbError> error;  // why it could not be attached
    };
    QList<LinkInfo> links;
    QHash<QString, LinkTarget> routes;                // lower-case link name -> target
    std::map<QString, std::unique_ptr<Source>> sources;  // canonical path -> source
    quint64 attachCount = 0;

    void checkOpen() const;
    // cache false: prepared for this one call (the layer's own schema reads,
    // whose results SQLite may fix when preparing).
    sqlite3_stmt* prepare(const QString& sql, bool cache = true);
    void clearStatements();
    void bind(sqlite3_stmt* st, const Params& params);
    Recordset query(const QString& sql, const Params& params = {}, bool cache = true);
    qint64 exec(const QString& sql, const Params& params = {});

    // Link list
    void loadLinks();
    void attachSources();
    void detachAll();
    void attach(Source& src);
    void ensureAttached(const QString& schema);
    // The schema the file at the canonical path key is attached as (attached
    // once more when it could not be before); none when it is no source of
    // this link database or does not attach.
    std::optional<QString> attachedSchema(const QString& key);
    // Attaches src with key material (a password or a derived key).
    void attachWith(Source& src, const QByteArray& key);
    // Takes the write lock of each table's file that the transaction does not
    // hold yet, in the order the files are attached.
    void lockFiles(const QList<TableRef>& tables);

    // Schema
    QStringList localTables(const QString& schema);
    std::optional<TableRef> resolve(const QString& table);
    TableRef requireTable(const QString& table);
    QString createSql(const TableRef& t) ;
    QList<FieldInfo> fieldsOf(const TableRef& t);
    QList<IndexInfo> indexesOf(const TableRef& t);
    void rebuild(const TableRef& t, const QList<FieldDef>& newFields, const QStringList& sourceColumns,
                 const QHash<QString, QString>& renamed);
    void createIndex(const TableRef& t, const IndexDef& def);
};

// Column definition of a field in the layer's canonical form.
QString columnSql(const FieldDef& f);
FieldDef toFieldDef(const FieldInfo& i);

} // namespace kv::db
