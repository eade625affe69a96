/*
 * Fills the empty key fields of a table with free whole numbers inside one write transaction. The
 * names are checked first because they become part of the SQL text, where a bound parameter cannot
 * stand for a table or column.
 */
#include "masterdata/Schluessel.h"

namespace kv {

namespace {

void namePruefen(const QString& name)
{
    bool gut = !name.isEmpty();
    for (QChar c : name)
        gut = gut && (c.isLetterOrNumber() || c == u'_');
    if (!gut)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Unzulässiger Name: ") + name);
}

} // namespace

int SchluesselErgaenzen(db::Database& db, const QString& tabelle, const QString& schluesselFeld)
{
    namePruefen(tabelle);
    namePruefen(schluesselFeld);
    db::Transaction t(db);
    db::Recordset leer = db.openRecordset(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS NULL ORDER BY rowid").arg(tabelle, schluesselFeld));
    const QString belegt = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabelle, schluesselFeld);
    const QString setzen = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(tabelle, schluesselFeld);
    int ergaenzt = 0;
    // n never goes back: with keys 1, 2 and 4 taken, two rows without a key get 3 and 5.
    qint64 n = 1;
    for (; !leer.eof(); leer.moveNext()) {
        // Keys below n are all taken: the search goes on from there.
        while (db.scalar(belegt, {n}).isValid())
            ++n;
        db.execute(setzen, {n, leer.field(0).value()});
        ++ergaenzt;
    }
    t.commit();
    return ergaenzt;
}

} // namespace kv
