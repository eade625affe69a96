// Tables, fields and indexes (Jet's TableDefs, Fields, Indexes) in the
// layer's canonical table format:
//
//   Text(n)       "F" VARCHAR(n) COLLATE DE CONSTRAINT "kv_len:F:n" CHECK (length("F") <= n)
//   Memo          "F" LONGTEXT COLLATE DE
//   zero length   ... CONSTRAINT "kv_zl:F" CHECK ("F" <> '')   (when not allowed)
//   YesNo         "F" YESNO DEFAULT 0      (1/0)
//   Byte/Integer  TINYINT / SMALLINT,  Long INTEGER
//   Single        FLOAT,  Double DOUBLE,  Currency "CURRENCY REAL"
//   Date          DATETEXT ("YYYY-MM-DD[ HH:MM:SS]")
//   LongBinary    "LONGBINARY BLOB"
//   AutoIncrement "F" INTEGER PRIMARY KEY AUTOINCREMENT
//   Required      NOT NULL
//
// fields() reads these back from PRAGMA table_info and the stored CREATE
// text. Index X of table T is stored as "T.X" (index names are per file in
// SQLite) and found by its logical name X.
#include "platform/db/DbInternal.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace kv::db {

namespace {

// Tells defaultSql which types write a default given as text as a bare number. Date is left out,
// so its text stays a quoted literal.
bool isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::YesNo:
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return true;
    default: return false;
    }
}

// The length used both for VARCHAR(n) and for its CHECK, so the two agree: 40 stays 40, while 0
// and 300 both become 255.
int textSize(const FieldDef& f)
{
    return f.size <= 0 ? 255 : std::min(f.size, 255);
}

// Doubles inner quotes so that the text cannot end the literal early: O'Neil becomes 'O''Neil'.
// parseDefault undoes exactly this.
QString quoteLiteral(const QString& s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// The DEFAULT clause (schema text written by the program, never user input).
QString defaultSql(const FieldDef& f)
{
    const QVariant& v = f.defaultValue;
    // A YesNo field without a default still gets 0, so a row that leaves it out holds "no" and not
    // NULL. Other types get no clause and fall back to NULL.
    if (!v.isValid() || v.isNull())
        return f.type == FieldType::YesNo ? QStringLiteral(" DEFAULT 0") : QString();
    // The two Jet functions become expressions that SQLite evaluates for each inserted row. SQLite
    // takes an expression as a default only in parentheses, and addField recognises such a default
    // by the text "DEFAULT (".
    if (f.type == FieldType::Date && v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT (date('now','localtime'))");
        if (s.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" DEFAULT (datetime('now','localtime'))");
    }
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral(" DEFAULT 1") : QStringLiteral(" DEFAULT 0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral(" DEFAULT ") + QString::number(v.toLongLong());
    // 17 significant digits are enough for a double to come back bit for bit when the text is read
    // again.
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral(" DEFAULT ") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return QStringLiteral(" DEFAULT ") + quoteLiteral(toDbText(v.toDate()));
    case QMetaType::QDateTime: return QStringLiteral(" DEFAULT ") + quoteLiteral(toDbText(v.toDateTime()));
    default: break;
    }
    const QString s = v.toString().trimmed();
    // Text for a YesNo field is matched without regard to case: "Ja" and "-1" give 1, and text
    // outside the list gives 0. This must come before the numeric branch, which also accepts YesNo
    // and would write -1 as it is.
    if (f.type == FieldType::YesNo) {
        static const QStringList yes{"true", "yes", "ja", "-1", "1", "wahr"};
        return yes.contains(s.toLower()) ? QStringLiteral(" DEFAULT 1") : QStringLiteral(" DEFAULT 0");
    }
    // Text that reads as a number is written without quotes, "12.5" as 12.5. Text that does not,
    // such as "1,5", falls through to the quoted literal.
    if (isNumericType(f.type)) {
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok) return QStringLiteral(" DEFAULT ") + QString::number(d, 'g', 17);
    }
    // Takes the untrimmed value again, so leading and trailing spaces of a text default are kept.
    return QStringLiteral(" DEFAULT ") + quoteLiteral(v.toString());
}

QVariant parseDefault(const QVariant& stored)
{
    if (stored.isNull()) return {};
    const QString s = stored.toString();
    // A single quote character both starts and ends with a quote; the size test keeps it from
    // being cut to a negative length.
    if (s.startsWith(u'\'') && s.endsWith(u'\'') && s.size() >= 2) {
        QString t = s.mid(1, s.size() - 2);
        t.replace(QStringLiteral("''"), QStringLiteral("'"));
        return t;
    }
    if (s == QLatin1String("(date('now','localtime'))")) return QStringLiteral("Date()");
    if (s == QLatin1String("(datetime('now','localtime'))")) return QStringLiteral("Now()");
    bool ok = false;
    // Whole numbers are tried before doubles, so 5 comes back as a 64-bit integer and only text
    // such as 0.5 as a double.
    const qint64 i = s.toLongLong(&ok);
    if (ok) return i;
    const double d = s.toDouble(&ok);
    if (ok) return d;
    return s;
}

// The reverse of the type names in columnSql, which also accepts common foreign names. The tests
// run from special to general and their order matters: several later ones only look for a part of
// the name. size is set for Text alone and is 0 otherwise.
FieldType typeFromDeclared(const QString& declared, int* size)
{
    const QString t = declared.trimmed().toUpper();
    *size = 0;
    // The number between the first pair of parentheses, or 0 when there is none or it is not a
    // number: in VARCHAR(40) the parentheses stand at 7 and 10, so the two characters from 8 are
    // read as 40.
    auto paren = [&]() {
        const qsizetype a = t.indexOf(u'('), b = t.indexOf(u')');
        return a > 0 && b > a ? t.mid(a + 1, b - a - 1).trimmed().toInt() : 0;
    };
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("NVARCHAR"))
        || t.startsWith(QLatin1String("CHAR"))) {
        *size = paren() > 0 ? paren() : 255;
        return FieldType::Text;
    }
    if (t == QLatin1String("LONGTEXT") || t == QLatin1String("TEXT") || t == QLatin1String("MEMO")
        || t.contains(QLatin1String("CLOB")))
        return FieldType::Memo;
    if (t == QLatin1String("YESNO") || t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT"))
        return FieldType::YesNo;
    // TINYINT and SMALLINT must be tested before the search for INT below, which would turn both
    // into Long. In the same way CURRENCY REAL has to be caught before the search for REAL, and
    // FLOAT before the search for FLOA.
    if (t == QLatin1String("TINYINT") || t == QLatin1String("BYTE")) return FieldType::Byte;
    if (t == QLatin1String("SMALLINT")) return FieldType::Integer;
    if (t.startsWith(QLatin1String("CURRENCY"))) return FieldType::Currency;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("LONG")) return FieldType::Long;
    if (t == QLatin1String("FLOAT") || t == QLatin1String("SINGLE")) return FieldType::Single;
    if (t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")))
        return FieldType::Double;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIME"))) return FieldType::Date;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY"))) return FieldType::LongBinary;
    // An unknown or empty type name reads as Memo, the text type without a length limit.
    return FieldType::Memo;
}

QString joinColumns(const QStringList& cols)
{
    QStringList q;
    for (const QString& c : cols) q << quoteIdent(c);
    return q.join(QStringLiteral(", "));
}

// SQLite wants the schema before the index name and the bare table name after ON, since an index
// lies in the same file as its table. Example: CREATE UNIQUE INDEX main."T.X" ON "T" ("F"). All
// names go into one arg call, so a percent sign in a name is not taken for a placeholder.
QString indexSql(const TableRef& t, const QString& physical, const QStringList& cols, bool unique)
{
    return QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), t.schema, quoteIdent(physical), quoteIdent(t.name),
             joinColumns(cols));
}

// Position of a field by name without regard to letter case, or -1. Callers use the position to
// tell "the same field" from "another field of that name".
int findField(const QList<FieldInfo>& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Only builds the error; the caller throws it.
DbError fieldMissing(const QString& table, const QString& field)
{
    return DbError(ErrorKind::FieldMissing,
                   QStringLiteral("Das Feld '%1' ist in der Tabelle '%2' nicht vorhanden.").arg(field, table));
}

DbError fieldExistsError(const QString& field)
{
    return DbError(ErrorKind::ObjectExists, QStringLiteral("Das Feld '%1' ist bereits vorhanden.").arg(field), 0,
                   3191);
}

} // namespace

// Writes one column definition for CREATE TABLE and ALTER TABLE ADD COLUMN. Limits that SQLite's
// own catalogue does not report are kept as named constraints, so that fieldsOf can find them
// again in the stored text.
QString columnSql(const FieldDef& f)
{
    const QString name = quoteIdent(f.name);
    // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so type,
    // size, required and default of the definition are not used here.
    if (f.autoIncrement) return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString s = name + u' ';
    switch (f.type) {
    case FieldType::YesNo: s += QStringLiteral("YESNO"); break;
    case FieldType::Byte: s += QStringLiteral("TINYINT"); break;
    case FieldType::Integer: s += QStringLiteral("SMALLINT"); break;
    case FieldType::Long: s += QStringLiteral("INTEGER"); break;
    // The second word gives the column SQLite's REAL affinity, and the first lets typeFromDeclared
    // tell it from a Double. LONGBINARY BLOB works the same way, and DATETEXT gets text affinity
    // from the TEXT inside it.
    case FieldType::Currency: s += QStringLiteral("CURRENCY REAL"); break;
    case FieldType::Single: s += QStringLiteral("FLOAT"); break;
    case FieldType::Double: s += QStringLiteral("DOUBLE"); break;
    case FieldType::Date: s += QStringLiteral("DATETEXT"); break;
    case FieldType::Text: s += QStringLiteral("VARCHAR(%1) COLLATE DE").arg(textSize(f)); break;
    case FieldType::LongBinary: s += QStringLiteral("LONGBINARY BLOB"); break;
    case FieldType::Memo: s += QStringLiteral("LONGTEXT COLLATE DE"); break;
    }
    if (f.required) s += QStringLiteral(" NOT NULL");
    s += defaultSql(f);
    // SQLite does not enforce the length in VARCHAR(n), so the CHECK does. It counts characters,
    // not bytes, and lets NULL pass, because a CHECK fails only on a false result.
    if (f.type == FieldType::Text) {
        const int n = textSize(f);
        s += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                 .arg(quoteIdent(QStringLiteral("kv_len:%1:%2").arg(f.name).arg(n)), name)
                 .arg(n);
    }
    // NULL passes this CHECK too: a field can refuse the empty text and still be left unset unless
    // it is also required.
    if ((f.type == FieldType::Text || f.type == FieldType::Memo) && !f.allowZeroLength)
        s += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')").arg(quoteIdent(QStringLiteral("kv_zl:") + f.name), name);
    return s;
}

// Makes a field read from the file usable as input to rebuild. The size is passed on for Text
// only, since for other types FieldInfo holds the byte size, for example 4 for a Long.
FieldDef toFieldDef(const FieldInfo& i)
{
    FieldDef f;
    f.name = i.name;
    f.type = i.type;
    f.size = i.type == FieldType::Text ? i.size : 0;
    f.allowZeroLength = i.allowZeroLength;
    f.required = i.required;
    f.autoIncrement = i.autoIncrement;
    f.defaultValue = i.defaultValue;
    return f;
}

// ---- Impl helpers ----------------------------------------------------------

QStringList Database::Impl::localTables(const QString& schema)
{
    QStringList names;
    for (Recordset rs = query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(schema), {}, false);
         !rs.eof(); rs.moveNext()) {
        const QString n = rs.field(0).toString();
        // SQLite's own tables, such as sqlite_sequence, are not part of the program's schema.
        if (n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) continue;
        // In a link file the table kvLinks is hidden from the callers, but only in main; a table
        // of that name in an attached file is listed.
        if (schema == QLatin1String("main") && q->m_isLink && n.compare(QLatin1String("kvLinks"), Qt::CaseInsensitive) == 0)
            continue;
        names << n;
    }
    return names;
}

// Finds where a table lives. In a link file the routes, keyed by lower-case name, win over the
// file's own tables. A route is returned without a look into the other file, so a result does not
// prove that the table exists there; requireTable checks that. A table found in main comes back in
// its stored spelling.
std::optional<TableRef> Database::Impl::resolve(const QString& table)
{
    checkOpen();
    if (q->m_isLink) {
        const auto it = routes.constFind(table.toLower());
        if (it != routes.constEnd()) return TableRef{it->schema, it->table};
    }
    for (const QString& n : localTables(QStringLiteral("main")))
        if (n.compare(table, Qt::CaseInsensitive) == 0) return TableRef{QStringLiteral("main"), n};
    return std::nullopt;
}

TableRef Database::Impl::requireTable(const QString& table)
{
    const auto r = resolve(table);
    const DbError missing(ErrorKind::TableMissing, QStringLiteral("Die Tabelle '%1' wurde nicht gefunden.").arg(table));
    if (!r) throw missing;
    if (r->schema == QLatin1String("main")) return *r;
    ensureAttached(r->schema);
    // The stored spelling replaces the one in the route: later lookups compare names in
    // sqlite_master with "=", which heeds letter case.
    for (const QString& n : localTables(r->schema))
        if (n.compare(r->name, Qt::CaseInsensitive) == 0) return TableRef{r->schema, n};
    throw missing;
}

// The CREATE TABLE text as SQLite stored it. t.name must have the stored spelling, or no row
// matches.
QString Database::Impl::createSql(const TableRef& t)
{
    return query(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(t.schema),
                 {t.name})
        .field(0)
        .toString();
}

QList<FieldInfo> Database::Impl::fieldsOf(const TableRef& t)
{
    const QString create = createSql(t);
    QList<FieldInfo> out;
    for (Recordset rs = query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(t.schema, quoteIdent(t.name)), {}, false);
         !rs.eof(); rs.moveNext()) {
        FieldInfo fi;
        fi.name = rs.field(QStringLiteral("name")).toString();
        const QString declared = rs.field(QStringLiteral("type")).toString();
        int size = 0;
        fi.type = typeFromDeclared(declared, &size);
        const bool pk = rs.field(QStringLiteral("pk")).toInt() > 0;
        // Three conditions together: part of the primary key, declared plainly as INTEGER, and
        // AUTOINCREMENT in the table's text. An INTEGER PRIMARY KEY without that word is an
        // ordinary Long, since SQLite may then reuse keys of deleted rows.
        fi.autoIncrement = pk && declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                           && create.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        if (fi.autoIncrement) fi.type = FieldType::Long;
        fi.size = jetFieldSize(fi.type, size);
        const bool text = fi.type == FieldType::Text || fi.type == FieldType::Memo;
        // Searched with its quotes, so that the constraint of a field "Ort" is not found in that
        // of "Ortsteil". Types other than Text and Memo report false, which columnSql ignores for
        // them.
        fi.allowZeroLength = text && !create.contains(quoteIdent(QStringLiteral("kv_zl:") + fi.name), Qt::CaseInsensitive);
        fi.required = rs.field(QStringLiteral("notnull")).toInt() != 0;
        fi.defaultValue = parseDefault(rs.field(QStringLiteral("dflt_value")).value());
        out.append(fi);
    }
    return out;
}

// Lists the indexes made by CREATE INDEX, with the fields in index order. Those that SQLite makes
// itself for a UNIQUE or PRIMARY KEY constraint are skipped: they belong to the table's text and
// cannot be dropped or created alone.
QList<IndexInfo> Database::Impl::indexesOf(const TableRef& t)
{
    QList<IndexInfo> out;
    for (Recordset rs = query(QStringLiteral("PRAGMA %1.index_list(%2)").arg(t.schema, quoteIdent(t.name)), {}, false);
         !rs.eof(); rs.moveNext()) {
        if (rs.field(QStringLiteral("origin")).toString() != QLatin1String("c")) continue;  // made by a constraint
        IndexInfo ix;
        ix.physicalName = rs.field(QStringLiteral("name")).toString();
        ix.unique = rs.field(QStringLiteral("unique")).toInt() != 0;
        // An SQLite whose index_list has no such column yet reports each index as not partial.
        ix.partial = rs.hasField(QStringLiteral("partial")) && rs.field(QStringLiteral("partial")).toInt() != 0;
        const QString prefix = t.name + u'.';
        // "T.PrimaryKey" of table T gives "PrimaryKey". An index named in another way keeps its
        // full name as the logical one, so it can still be found and dropped.
        ix.logicalName = ix.physicalName.startsWith(prefix, Qt::CaseInsensitive) ? ix.physicalName.mid(prefix.size())
                                                                                 : ix.physicalName;
        for (Recordset ci = query(QStringLiteral("PRAGMA %1.index_info(%2)").arg(t.schema, quoteIdent(ix.physicalName)), {}, false);
             !ci.eof(); ci.moveNext()) {
            // An expression's column has no name (and the key -2).
            if (ci.field(QStringLiteral("name")).isNull()) {
                // An index with an expression may have ordinary columns as well; those are still
                // collected, so columns can be shorter than the index really is.
                ix.expression = true;
                continue;
            }
            ix.columns << ci.field(QStringLiteral("name")).toString();
        }
        out.append(ix);
    }
    return out;
}

// The table name in front lets two tables each have a "PrimaryKey" in one file. A primary index
// becomes a plain unique index, not a PRIMARY KEY of the table, so it does not forbid NULL by
// itself.
void Database::Impl::createIndex(const TableRef& t, const IndexDef& def)
{
    execRaw(q->m_db, indexSql(t, t.name + u'.' + def.name, def.fields, def.unique || def.primary));
}

// Changes a table in ways ALTER TABLE cannot: builds a new table, copies the rows, drops the old
// one and takes over its name. newFields[i] is filled from the old column sourceColumns[i]; an
// empty source leaves the new column to its default. renamed maps the lower-case old name to the
// new one and serves the indexes only. Whatever the drop would destroy is read before it: indexes,
// triggers and the key counter.
void Database::Impl::rebuild(const TableRef& t, const QList<FieldDef>& newFields, const QStringList& sourceColumns,
                             const QHash<QString, QString>& renamed)
{
    const QList<IndexInfo> indexes = indexesOf(t);
    // Triggers and partial or expression indexes cannot be written from the
    // column lists: their stored statements are run again on the new table
    // (DROP TABLE takes them with it).
    // Such an index on a column the rebuild renames or drops cannot be made
    // on the new table: it is left out, and the owner of such indexes makes
    // it again on the new column (an index keeps no data of its own). An
    // expression's fields are not listed: its statement is tried, and left
    // out when the new table lacks one of them.
    struct Kept {
        // Ready to run, with the schema already put in for an attached file.
        QString sql;
        bool tried = false;   // an expression index's
    };
    QList<Kept> keptObjects;
    {
        QSet<QString> newColumns;
        for (const FieldDef& f : newFields) newColumns.insert(f.name.toLower());
        // The indexes kept by their statement, each with whether it is an
        // expression index (its statement is only tried).
        QHash<QString, bool> kept;
        // Columns are compared by their new names: after a rename of A to B, a partial index on A
        // finds no A and is not kept.
        for (const IndexInfo& ix : indexes)
            if (ix.ownStatement() && std::all_of(ix.columns.begin(), ix.columns.end(), [&](const QString& c) {
                    return newColumns.contains(c.toLower());
                }))
                kept.insert(ix.physicalName, ix.expression);
        // Automatic indexes have no statement, so the test for NULL leaves them out; the new
        // table's own definition makes them again.
        for (Recordset rs = query(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master WHERE tbl_name = ? "
                                                 "AND sql IS NOT NULL AND type IN ('trigger', 'index')")
                                      .arg(t.schema),
                                  {t.name}, false);
             !rs.eof(); rs.moveNext()) {
            const bool trigger = rs.field(0).toString() == QLatin1String("trigger");
            if (!trigger && !kept.contains(rs.field(1).toString())) continue;
            QString sql = rs.field(2).toString();
            // SQLite stores the statement without a schema, so for an attached file it is inserted
            // right before the object's name: CREATE INDEX "T.X" becomes CREATE INDEX, then the
            // schema and a dot, then "T.X".
            if (t.schema != QLatin1String("main")) {
                static const QRegularExpression head(
                    QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:INDEX|TRIGGER)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
                    QRegularExpression::CaseInsensitiveOption);
                const QRegularExpressionMatch m = head.match(sql);
                if (m.hasMatch()) sql.insert(m.capturedEnd(), t.schema + u'.');
            }
            // Triggers are not in kept and so get false: a trigger that cannot be made again ends
            // the rebuild, unlike an expression index.
            keptObjects << Kept{sql, kept.value(rs.field(1).toString())};
        }
    }
    // SQLite creates sqlite_sequence only with the first AUTOINCREMENT table of a file; a query on
    // it before that would fail.
    const bool hasSequence =
        query(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(t.schema))
            .field(0)
            .toInt() > 0;
    QVariant seq;
    if (hasSequence) {
        Recordset rs = query(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ?").arg(t.schema), {t.name});
        if (!rs.eof()) seq = rs.field(0).value();
    }
    const QString tmp = t.name + QStringLiteral("__kvneu");
    const TableRef tmpRef{t.schema, tmp};

    QStringList defs, targets, sources;
    for (int i = 0; i < newFields.size(); ++i) {
        defs << columnSql(newFields[i]);
        // Targets and sources stay in step. With fields A, B and a new C and the sources A, B and
        // empty, the copy reads A and B into A and B, and C gets its default or NULL.
        if (!sourceColumns.value(i).isEmpty()) {
            targets << quoteIdent(newFields[i].name);
            sources << quoteIdent(sourceColumns[i]);
        }
    }

    // Comes before the first change because SQLite refuses to drop a table while a statement of
    // the same connection is still reading.
    clearStatements();
    {
        // Create, copy, drop, rename and the indexes belong together: an exception on the way
        // leaves this block before commit(). dropField holds a transaction of its own around this
        // one.
        Transaction guard(*q);
        execRaw(q->m_db, QStringLiteral("CREATE TABLE %1 (%2)").arg(tmpRef.qualified(), defs.join(QStringLiteral(", "))));
        // The copy is checked against the new definition. If a Text field is shortened from 80 to
        // 40 and one row holds 60 characters, the CHECK fails and the old table is not dropped.
        if (!targets.isEmpty())
            execRaw(q->m_db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                 .arg(tmpRef.qualified(), targets.join(QStringLiteral(", ")),
                                      sources.join(QStringLiteral(", ")), t.qualified()));
        // This also frees the index names and removes the table's row in sqlite_sequence, so
        // indexes and counter can only be restored after it.
        execRaw(q->m_db, QStringLiteral("DROP TABLE ") + t.qualified());
        execRaw(q->m_db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmpRef.qualified(), quoteIdent(t.name)));
        for (const IndexInfo& ix : indexes) {
            // Plain indexes are written anew from their columns; the others follow below from
            // their stored statements.
            if (ix.ownStatement()) continue;
            QStringList cols;
            // With A renamed to B the index lists B, and other columns pass through unchanged. The
            // physical name stays, and with it the logical one. A plain index on a dropped column
            // would fail here, which is why dropField removes those first.
            for (const QString& c : ix.columns) cols << renamed.value(c.toLower(), c);
            execRaw(q->m_db, indexSql(t, ix.physicalName, cols, ix.unique));
        }
        for (const Kept& k : keptObjects) {
            if (!k.tried) {
                execRaw(q->m_db, k.sql);
                continue;
            }
            // A field it names that the new table lacks fails the statement
            // alone (SQLITE_ERROR); any other failure ends the rebuild.
            try {
                execRaw(q->m_db, k.sql);
            } catch (const DbError& e) {
                // The low byte is SQLite's primary result code; extended codes carry more detail
                // in the higher bits.
                if ((e.sqliteCode() & 0xff) != SQLITE_ERROR) throw;
            }
        }
        // Keep the AutoIncrement counter: keys of deleted rows stay unused.
        if (seq.isValid()) {
            // Only ever raises the counter. If the old one stood at 12 and the highest copied key
            // is 7, the copy leaves 7 and this sets 12, so the keys 8 to 12 are not given out
            // again.
            const qint64 n = exec(QStringLiteral("UPDATE %1.sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?")
                                      .arg(t.schema),
                                  {seq, t.name, seq});
            // No changed row can mean that the counter is high enough already or that the new
            // table has no row there. Only the second case needs an insert, and only if the new
            // table still has an AutoIncrement field.
            if (n == 0
                && query(QStringLiteral("SELECT count(*) FROM %1.sqlite_sequence WHERE name = ?").arg(t.schema), {t.name})
                           .field(0)
                           .toInt() == 0) {
                bool autoInc = false;
                for (const FieldDef& f : newFields) autoInc = autoInc || f.autoIncrement;
                if (autoInc)
                    exec(QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (?, ?)").arg(t.schema),
                         {t.name, seq});
            }
        }
        guard.commit();
    }
    clearStatements();
}

// ---- public schema operations ----------------------------------------------

bool Database::tableExists(const QString& table)
{
    // For a linked table the link alone counts; its file is not opened, so true does not promise
    // that the table can be read.
    return d->resolve(table).has_value();
}

QStringList Database::tableNames()
{
    d->checkOpen();
    QStringList names = d->localTables(QStringLiteral("main"));
    // Linked tables are listed under their link names after the file's own, again without a look
    // into their files.
    for (const LinkInfo& l : std::as_const(d->links)) names << l.name;
    return names;
}

bool Database::fieldExists(const QString& table, const QString& field)
{
    // An unknown table gives false and not an error. The same holds when a linked table's file
    // cannot be attached, so false can also mean "could not be looked up".
    if (!d->resolve(table)) return false;
    try {
        return findField(d->fieldsOf(d->requireTable(table)), field) >= 0;
    } catch (const DbError&) {
        return false;
    }
}

bool Database::indexExists(const QString& table, const QString& logicalIndexName)
{
    if (!d->resolve(table)) return false;
    try {
        // Partial and expression indexes count here, although indexesOf does not list them:
        // addIndex must not reuse their names.
        for (const IndexInfo& ix : d->indexesOf(d->requireTable(table)))
            if (ix.logicalName.compare(logicalIndexName, Qt::CaseInsensitive) == 0) return true;
    } catch (const DbError&) {
    }
    return false;
}

// Describes only indexes that an IndexDef can express; a condition or an expression has no place
// in it. A primary index comes back with unique set and primary false, because the file stores it
// as a plain unique index.
QList<IndexDef> Database::indexesOf(const QString& table)
{
    QList<IndexDef> out;
    for (const IndexInfo& ix : d->indexesOf(d->requireTable(table))) {
        if (ix.ownStatement()) continue;
        IndexDef def;
        def.name = ix.logicalName;
        def.fields = ix.columns;
        def.unique = ix.unique;
        out << def;
    }
    return out;
}

// Looks the index up by its logical name and drops it by its physical one, which may be "T.X" or a
// foreign name. Partial and expression indexes can be dropped this way too.
void Database::dropIndex(const QString& table, const QString& logicalIndexName)
{
    const TableRef t = d->requireTable(table);
    for (const IndexInfo& ix : d->indexesOf(t)) {
        if (ix.logicalName.compare(logicalIndexName, Qt::CaseInsensitive) != 0) continue;
        d->clearStatements();
        execRaw(m_db, QStringLiteral("DROP INDEX %1.%2").arg(t.schema, quoteIdent(ix.physicalName)));
        return;
    }
    throw DbError(ErrorKind::Other,
                  QStringLiteral("Der Index '%1' der Tabelle '%2' ist nicht vorhanden.").arg(logicalIndexName, table),
                  0, 3265);
}

void Database::dropTable(const QString& table)
{
    // For a linked table this is the real table in the attached file, which is dropped there
    // together with its data.
    const TableRef t = d->requireTable(table);
    d->clearStatements();
    execRaw(m_db, QStringLiteral("DROP TABLE ") + t.qualified());
}

void Database::dropField(const QString& table, const QString& field)
{
    const TableRef t = d->requireTable(table);
    const QList<FieldInfo> current = d->fieldsOf(t);
    const int i = findField(current, field);
    if (i < 0) throw fieldMissing(table, field);
    // The index drops and the rebuild count as one step, so a failed rebuild does not cost the
    // table its indexes.
    Transaction guard(*this);
    for (const IndexInfo& ix : d->indexesOf(t)) {
        bool betroffen = false;
        // An index goes as soon as one of its columns is the dropped field: without A, an index on
        // A and B is removed whole and not reduced to B.
        for (const QString& c : ix.columns) betroffen = betroffen || c.compare(current[i].name, Qt::CaseInsensitive) == 0;
        if (!betroffen) continue;
        d->clearStatements();
        execRaw(m_db, QStringLiteral("DROP INDEX %1.%2").arg(t.schema, quoteIdent(ix.physicalName)));
    }
    QList<FieldDef> defs;
    QStringList sources;
    for (int k = 0; k < current.size(); ++k) {
        // Leaves the field out of both lists at once, since rebuild pairs them by position.
        if (k == i) continue;
        defs << toFieldDef(current[k]);
        sources << current[k].name;
    }
    d->rebuild(t, defs, sources, {});
    guard.commit();
}

// The stored statement of an index or trigger, found by exact names. kind is the type in
// sqlite_master, and an index goes by its physical name, "T.X". The result is empty for an unknown
// table or object and for an automatic index, whose statement is NULL.
QString Database::schemaObjectSql(const QString& table, const QString& kind, const QString& name)
{
    const std::optional<TableRef> t = d->resolve(table);
    if (!t) return QString();
    const QVariant sql = scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = ? "
                                               "AND tbl_name = ? AND name = ?")
                                    .arg(t->schema),
                                {kind, t->name, name});
    return sql.isValid() && !sql.isNull() ? sql.toString() : QString();
}

// The schema name, quoted for use in SQL; a linked table's file is attached first, so the name is
// valid on return. Empty for an unknown table.
QString Database::schemaOf(const QString& table)
{
    const std::optional<TableRef> t = d->resolve(table);
    if (!t) return QString();
    if (t->schema != QLatin1String("main")) d->ensureAttached(t->schema);
    return quoteIdent(t->schema);
}

QList<FieldInfo> Database::fields(const QString& table)
{
    return d->fieldsOf(d->requireTable(table));
}

// Reads all fields of the table to find one, and throws FieldMissing where fieldExists would say
// false.
FieldInfo Database::fieldInfo(const QString& table, const QString& field)
{
    const QList<FieldInfo> all = fields(table);
    const int i = findField(all, field);
    if (i < 0) throw fieldMissing(table, field);
    return all[i];
}

void Database::createTable(const TableDef& def)
{
    // A link of the same name counts as well: its route would hide the new table, which is created
    // in main even when the file is a link file.
    if (d->resolve(def.name))
        throw DbError(ErrorKind::ObjectExists, QStringLiteral("Die Tabelle '%1' ist bereits vorhanden.").arg(def.name),
                      0, 3010);
    if (def.fields.isEmpty())
        throw DbError(ErrorKind::Other, QStringLiteral("Die Tabelle '%1' hat keine Felder.").arg(def.name));
    QStringList cols;
    for (const FieldDef& f : def.fields) cols << columnSql(f);
    const TableRef t{QStringLiteral("main"), def.name};
    {
        // If one of the indexes fails, the table is not kept without it.
        Transaction guard(*this);
        execRaw(m_db, QStringLiteral("CREATE TABLE %1 (%2)").arg(t.qualified(), cols.join(QStringLiteral(", "))));
        for (const IndexDef& ix : def.indexes) d->createIndex(t, ix);
        guard.commit();
    }
}

// Uses the cheap ALTER TABLE ADD COLUMN where SQLite allows it, which leaves existing rows
// unwritten, and otherwise copies the whole table through rebuild.
void Database::addField(const QString& table, const FieldDef& def)
{
    const TableRef t = d->requireTable(table);
    const QList<FieldInfo> current = d->fieldsOf(t);
    if (findField(current, def.name) >= 0) throw fieldExistsError(def.name);
    // The finished column text shows whether defaultSql wrote an expression; a Date field with the
    // default Now() contains "DEFAULT (" and a fixed date does not.
    const QString dflt = def.defaultValue.isValid() ? columnSql(def) : QString();
    const bool expressionDefault = dflt.contains(QLatin1String("DEFAULT ("));
    // ADD COLUMN can add neither a primary key nor, to a table with rows, an expression default or
    // a NOT NULL column without a value. A required YesNo without a default takes the rebuild and
    // its rows get 0; a required Long without one succeeds only on an empty table.
    const bool simple = !def.autoIncrement && !expressionDefault
                        && !(def.required && (!def.defaultValue.isValid() || def.defaultValue.isNull()));
    if (simple) {
        d->clearStatements();
        execRaw(m_db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.qualified(), columnSql(def)));
        return;
    }
    QList<FieldDef> defs;
    QStringList sources;
    for (const FieldInfo& fi : current) {
        defs << toFieldDef(fi);
        sources << fi.name;
    }
    defs << def;
    // The empty source tells rebuild that no old column feeds the new field. Existing rows get its
    // default, or a new key each if it is an AutoIncrement field.
    sources << QString();
    d->rebuild(t, defs, sources, {});
}

void Database::addIndex(const QString& table, const IndexDef& def)
{
    const TableRef t = d->requireTable(table);
    if (indexExists(table, def.name))
        throw DbError(ErrorKind::ObjectExists,
                      QStringLiteral("Der Index '%1' der Tabelle '%2' ist bereits vorhanden.").arg(def.name, table), 0,
                      3284);
    const QList<FieldInfo> current = d->fieldsOf(t);
    // Checked before SQLite sees the names, because depending on its settings it can take an
    // unknown name in double quotes for a text constant and index that.
    for (const QString& f : def.fields)
        if (findField(current, f) < 0) throw fieldMissing(table, f);
    d->createIndex(t, def);
}

void Database::renameField(const QString& table, const QString& from, const QString& to)
{
    const TableRef t = d->requireTable(table);
    const QList<FieldInfo> current = d->fieldsOf(t);
    const int i = findField(current, from);
    if (i < 0) throw fieldMissing(table, from);
    const int j = findField(current, to);
    // Finding the field itself under the new name is allowed, so a change of letter case alone,
    // "ort" to "Ort", goes through.
    if (j >= 0 && j != i) throw fieldExistsError(to);
    if (current[i].name == to) return;
    QList<FieldDef> defs;
    QStringList sources;
    for (const FieldInfo& fi : current) {
        defs << toFieldDef(fi);
        sources << fi.name;
    }
    // Only the definition gets the new name; sources still holds the old one, from which the rows
    // are copied.
    defs[i].name = to;
    d->rebuild(t, defs, sources, {{current[i].name.toLower(), to}});
}

// Replaces a field's definition, and its name if newDef has one, by a rebuild of the table.
void Database::changeField(const QString& table, const QString& field, const FieldDef& newDef)
{
    const TableRef t = d->requireTable(table);
    const QList<FieldInfo> current = d->fieldsOf(t);
    const int i = findField(current, field);
    if (i < 0) throw fieldMissing(table, field);
    FieldDef nd = newDef;
    if (nd.name.isEmpty()) nd.name = current[i].name;
    const int j = findField(current, nd.name);
    if (j >= 0 && j != i) throw fieldExistsError(nd.name);
    QList<FieldDef> defs;
    QStringList sources;
    for (const FieldInfo& fi : current) {
        defs << toFieldDef(fi);
        sources << fi.name;
    }
    // The new definition replaces the old one whole; nothing but an empty name is filled in from
    // the old field. Values are converted by the new column's affinity during the copy: the text
    // 12 moved to a Long becomes a number, while abc stays text.
    defs[i] = nd;
    QHash<QString, QString> renamed;
    // The comparison is exact, so a change of letter case also reaches the columns of the indexes.
    if (nd.name != current[i].name) renamed.insert(current[i].name.toLower(), nd.name);
    d->rebuild(t, defs, sources, renamed);
}

// Goes through a full rebuild, since SQLite cannot alter a default in place. Existing rows keep
// their values; an invalid QVariant removes the default, except that a YesNo field falls back to
// 0.
void Database::setFieldDefault(const QString& table, const QString& field, const QVariant& def)
{
    FieldDef nd = toFieldDef(fieldInfo(table, field));
    nd.defaultValue = def;
    changeField(table, field, nd);
}

} // namespace kv::db
