// Error kinds, Jet error numbers and the German descriptions of SQLite
// failures.
#include "platform/db/DbInternal.h"

#include <sqlite3.h>

namespace kv::db {

// Turns a failed SQLite call into a DbError with a kind, a German description, the SQLite code
// and, where needed, its own Jet number. sqliteError decides by the primary result code first and
// falls back on SQLite's message text for codes that say too little; small helpers cut table,
// field and constraint names out of that text. The Jet number is worked out from the kind only
// when jetNumber is asked for it. Nothing is kept between calls, but sqliteError reads the
// connection's last error, so it has to run before another call on that connection replaces it.
DbError::DbError(ErrorKind kind, const QString& description, int sqliteCode, int jetNumber)
    : std::runtime_error(description.toStdString()),
      m_kind(kind),
      m_description(description),
      m_sqliteCode(sqliteCode),
      m_jetNumber(jetNumber)
{
}

int DbError::jetNumber() const
{
    // A number given to the constructor wins over the one for the kind; 0 means none was given. A
    // duplicate column thus reports 3191, although its kind ObjectExists would give 3010.
    if (m_jetNumber) return m_jetNumber;
    switch (m_kind) {
    case ErrorKind::FileMissing: return 3024;
    case ErrorKind::CannotOpen: return 3031;
    case ErrorKind::TableMissing: return 3078;
    case ErrorKind::FieldMissing: return 3265;
    case ErrorKind::DuplicateKey: return 3022;
    case ErrorKind::Locked: return 3356;
    case ErrorKind::DiskOrPermission: return 3051;
    case ErrorKind::TextTooLong: return 3163;
    case ErrorKind::ZeroLength: return 3315;
    case ErrorKind::Required: return 3314;
    case ErrorKind::ObjectExists: return 3010;
    case ErrorKind::Other: break;
    }
    return 3000;
}

namespace {

// "kv_central.tblBelegung" -> "tblBelegung"
QString withoutSchema(QString name)
{
    // Only a schema starting with kv_ is cut off: "main.tblA" stays whole, and so does a name
    // without a dot.
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0 && name.startsWith(QLatin1String("kv_"))) name = name.mid(dot + 1);
    return name.trimmed();
}

// "T.F" -> "F" (constraint messages name table.column)
QString columnPart(const QString& tableDotColumn)
{
    const qsizetype dot = tableDotColumn.lastIndexOf(u'.');
    return dot >= 0 ? tableDotColumn.mid(dot + 1) : tableDotColumn;
}

DbError checkError(const QString& name, int rc)
{
    // Constraint names of the layer: "kv_len:<field>:<size>", "kv_zl:<field>"
    if (name.startsWith(QLatin1String("kv_len:"))) {
        const QString rest = name.mid(7);
        // The last colon separates the size, so a field name may itself contain colons:
        // "kv_len:a:b:20" gives field "a:b" and size "20". Without a colon the whole rest is taken
        // as the field and the size stays empty.
        const qsizetype colon = rest.lastIndexOf(u':');
        const QString field = colon > 0 ? rest.left(colon) : rest;
        const QString size = colon > 0 ? rest.mid(colon + 1) : QString();
        // Both values go into one arg() call, so a "%2" inside a field name is not taken for the
        // placeholder of the size.
        return DbError(ErrorKind::TextTooLong,
                       QStringLiteral("Der Text ist zu lang für das Feld '%1' (höchstens %2 Zeichen).")
                           .arg(field, size),
                       rc);
    }
    if (name.startsWith(QLatin1String("kv_zl:")))
        return DbError(ErrorKind::ZeroLength,
                       QStringLiteral("Das Feld '%1' darf keine leere Zeichenfolge sein.").arg(name.mid(6)), rc);
    return DbError(ErrorKind::Other,
                   QStringLiteral("Der Wert verletzt die Gültigkeitsregel '%1'.").arg(name), rc);
}

} // namespace

namespace {

// The engine's own (English) text goes to the log, never into a message.
QString logged(const QString& german, const QString& engineText)
{
    qWarning("kv.db: %s (%s)", qUtf8Printable(german), qUtf8Printable(engineText));
    // Handed back unchanged, so that the call can wrap the description right where the DbError is
    // built.
    return german;
}

} // namespace

DbError sqliteError(sqlite3* db, int rc)
{
    // rc may hold just the primary code, while the connection also knows the extended one, which
    // tells the constraint types apart. Without a connection, rc and SQLite's general text for it
    // have to do, and no names can be found.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte is the primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) gives 19
    // (SQLITE_CONSTRAINT), so extended codes reach the same cases.
    const int prim = rc & 0xff;
    // Text behind the prefix: "NOT NULL constraint failed: T.F" with "failed: " gives "T.F". A
    // missing prefix gives an empty string, which leaves the name in the description blank.
    auto after = [&](const char* prefix) {
        const qsizetype at = msg.indexOf(QLatin1String(prefix));
        return at < 0 ? QString() : msg.mid(at + qsizetype(strlen(prefix)));
    };
    switch (prim) {
    case SQLITE_CONSTRAINT:
        // The text test also catches duplicates reported under another extended code, such as
        // SQLITE_CONSTRAINT_ROWID.
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY
            || msg.contains(QLatin1String("UNIQUE constraint")))
            return DbError(ErrorKind::DuplicateKey,
                           QStringLiteral("Die Änderungen wurden nicht durchgeführt, weil sie doppelte Werte "
                                          "im Index, Primärschlüssel oder in der Beziehung erzeugen würden (%1).")
                               .arg(withoutSchema(after("failed: "))),
                           rc);
        if (ext == SQLITE_CONSTRAINT_NOTNULL)
            return DbError(ErrorKind::Required,
                           QStringLiteral("Sie müssen einen Wert in das Feld '%1' eingeben.")
                               .arg(columnPart(after("failed: "))),
                           rc);
        if (ext == SQLITE_CONSTRAINT_CHECK) return checkError(after("failed: "), rc);
        // Other constraints, such as foreign keys, go on to the text tests and end as Other if
        // none matches.
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError(ErrorKind::Locked,
                       QStringLiteral("Die Datenbank ist von einem anderen Arbeitsplatz gesperrt. "
                                      "Bitte versuchen Sie es später noch einmal."),
                       rc);
    case SQLITE_FULL:
        return DbError(ErrorKind::DiskOrPermission,
                       logged(QStringLiteral("Auf die Datenbankdatei kann nicht geschrieben werden: Auf dem "
                                             "Datenträger ist nicht genügend Speicher frei."),
                              msg),
                       rc);
    case SQLITE_READONLY:
        return DbError(ErrorKind::DiskOrPermission,
                       logged(QStringLiteral("Auf die Datenbankdatei kann nicht geschrieben werden: Die Datei ist "
                                             "schreibgeschützt, oder ihr Ordner kann nicht beschrieben werden."),
                              msg),
                       rc);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DbError(ErrorKind::DiskOrPermission,
                       logged(QStringLiteral("Auf die Datenbankdatei kann nicht zugegriffen werden: Die Datei oder "
                                             "ihr Ordner fehlt, oder es fehlt die Berechtigung."),
                              msg),
                       rc);
    case SQLITE_IOERR:
        return DbError(ErrorKind::DiskOrPermission,
                       logged(QStringLiteral("Auf die Datenbankdatei kann nicht zugegriffen werden: Beim Lesen oder "
                                             "Schreiben ist ein Fehler des Datenträgers oder des Netzwerks "
                                             "aufgetreten."),
                              msg),
                       rc);
    case SQLITE_INTERRUPT:
        // A read stopped by its deadline (StatementDeadline): expected, so
        // not logged.
        return DbError(ErrorKind::Other,
                       QStringLiteral("Das Lesen wurde abgebrochen, weil es länger dauerte als vorgesehen."), rc);
    // With a wrong key the decrypted first page has no valid header, so SQLite cannot tell it from
    // a foreign file. The kind must stay CannotOpen, since that is how openWithDerivedKey
    // recognises a refused key.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DbError(ErrorKind::CannotOpen,
                       QStringLiteral("Die Datenbank kann nicht geöffnet werden: falsches Kennwort oder "
                                      "keine gültige Datenbankdatei."),
                       rc);
    default:
        break;
    }
    // Missing tables and columns share the generic SQLITE_ERROR, so from here on only SQLite's
    // English wording tells them apart.
    if (msg.startsWith(QLatin1String("no such table: ")))
        return DbError(ErrorKind::TableMissing,
                       QStringLiteral("Die Tabelle '%1' wurde nicht gefunden.").arg(withoutSchema(after("no such table: "))),
                       rc);
    if (msg.startsWith(QLatin1String("no such column: ")))
        return DbError(ErrorKind::FieldMissing,
                       QStringLiteral("Das Feld '%1' wurde nicht gefunden.").arg(after("no such column: ")), rc);
    if (msg.contains(QLatin1String("already exists")))
        return DbError(ErrorKind::ObjectExists,
                       logged(QStringLiteral("Das Objekt ist bereits vorhanden."), msg), rc);
    if (msg.startsWith(QLatin1String("duplicate column name")))
        return DbError(ErrorKind::ObjectExists,
                       QStringLiteral("Das Feld '%1' ist bereits vorhanden.").arg(after("duplicate column name: ")),
                       rc, 3191);
    // The description shows the extended code, while the DbError carries rc as it was passed in.
    return DbError(ErrorKind::Other,
                   logged(QStringLiteral("Datenbankfehler (Code %1).").arg(ext), msg), rc);
}

} // namespace kv::db
