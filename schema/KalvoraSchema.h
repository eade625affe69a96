#pragma once
// The schema a new Kalvora database set gets: every table, field and index of
// the five database files, as data. Existing files are brought up to it step
// by step elsewhere (the additions at start and the update tool); what is
// defined here is only the end state a freshly created file receives.
#include "platform/db/Database.h"
#include "platform/db/SchemaDef.h"

#include <QList>
#include <QString>

namespace kv::schema {

enum class DbFile {
    Central,  // Zentral.mdb: reservations, addresses, invoices, items, payments, seasons, articles, VAT
    Main,     // Kalvora.mdb: rooms, settings, booking kinds, texts, tariffs, countries, holidays, blocks
    Link,     // Lokal.mdb: the link list plus Webkurier's local tables
    Sample,   // Beispiel.mdb: every central and main table, and the workstation store
    Holiday,  // Feiertag.mdb: holiday source and postcodes, opened without password
};

// The tables of one file, in creation order. For the link database: only its
// local tables (the links are made by createDatabaseFile).
const QList<db::TableDef>& tables(DbFile file);

// A schema object the table definitions cannot state: a trigger, or an
// index over part of a table's rows. Its kind as sqlite_master names it
// ("trigger", "index"), the table it belongs to, its name, its statement.
struct SchemaObjectDef {
    QString kind;
    QString table;
    QString name;
    QString sql;
};

// The triggers and partial indexes of one file, made after its tables.
const QList<SchemaObjectDef>& schemaObjects(DbFile file);

// One table of a file by name (letter case ignored); nullptr when the file has none.
const db::TableDef* findTable(DbFile file, const QString& name);

// The file name of instance 0 ("Zentral.mdb", "Kalvora.mdb", ...).
QString defaultFileName(DbFile file);

// False only for the holiday database, which is opened without password.
bool usesPassword(DbFile file);

// Where the role of a linked table comes from: a table of the central file
// is linked with db::LinkRole::Central, one of the main file with db::LinkRole::Main.
QList<db::LinkInfo> linksFor(const QString& centralPath, const QString& mainPath);

struct DatabaseSetNames {
    QString central = QStringLiteral("Zentral.mdb");
    QString main = QStringLiteral("Kalvora.mdb");
    QString link = QStringLiteral("Lokal.mdb");
    QString sample = QStringLiteral("Beispiel.mdb");
    QString holiday = QStringLiteral("Feiertag.mdb");
};

struct DatabaseSetPaths {
    QString central, main, link, sample, holiday;
};

// Creates one new, empty file with every table of its definition (throws
// DbError, ObjectExists when the file exists). A link database additionally
// gets one link per central and main table, pointing at centralPath and
// mainPath; either may be empty (a delivered link database is pointed at the
// real files later by relinking). The holiday file ignores the password.
db::DatabasePtr createDatabaseFile(DbFile file, const QString& path, const QString& password,
                               const QString& centralPath = {}, const QString& mainPath = {});

// Creates all five files in dir (central and main first, so that the link
// database can point at them). Returns the paths of the new files.
DatabaseSetPaths createDatabaseSet(const QString& dir, const QString& password,
                                   const DatabaseSetNames& names = {});

} // namespace kv::schema
