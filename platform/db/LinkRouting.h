#pragma once
// Routing of linked table names on a link connection.
//
// The link connection has the central and main files attached under their own
// schema names. SQLite resolves an unqualified name that exists in several
// attached files to the first one, so the layer qualifies every table name of
// a statement that names a link: "FROM Address a" becomes
// `FROM kv_central0."Address" a`. Only names in table position are touched
// (after FROM, JOIN, INTO, UPDATE, TABLE, and after a comma of a FROM list);
// names with a "." before or after them, string literals, quoted column
// names and comments stay as they are.
#include <QHash>
#include <QSet>
#include <QString>

namespace kv::db {

struct LinkTarget {
    QString schema;  // attached schema name
    QString table;   // the table's name in that file
};

// links: key is the link name in lower case (QString::toLower).
// usedSchemas (optional) receives the schemas the statement now names.
QString routeLinkedTables(const QString& sql, const QHash<QString, LinkTarget>& links,
                          QSet<QString>* usedSchemas = nullptr);

// "name" as a quoted SQL identifier.
QString quoteIdent(const QString& name);

} // namespace kv::db
