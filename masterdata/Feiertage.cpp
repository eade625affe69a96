/*
 * Keeps the table tbFeiertage: lists for the editor, one save that changes a holiday or adds it,
 * and an import from a second database. Both ways of adding first ask DatumVorhanden for the day,
 * take a key from NeueFeiertagID where needed and insert through einfuegen, all within one
 * transaction, because the answers hold only as long as nobody else writes. FeiertageImportieren
 * puts the user's side around the import: it looks for the file, has the table made, runs
 * FeiertageUebernehmen and reports the result.
 */
#include "masterdata/Feiertage.h"

#include "common/Programm.h"
#include "common/TabellenAnlegen.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

// Reads by position, so a query used here must select key, name and date in this order.
FeiertagZeile feiertagLesen(const db::Recordset& rs)
{
    FeiertagZeile f;
    f.IDFeiertage = qint32(rs.field(0).toLongLong());
    f.FTBezeichnung = rs.field(1).toString();
    f.FTDatum = rs.field(2).toDate();
    return f;
}

bool idVorhanden(db::Database& db, qint32 id)
{
    return db.scalar(QStringLiteral("SELECT IDFeiertage FROM tbFeiertage WHERE IDFeiertage = ?"), {id}).isValid();
}

// The name is a QVariant so that the import can hand over the source's value as it is, while the
// editor's save passes a QString.
void einfuegen(db::Database& db, qint32 id, const QVariant& name, const QDate& datum)
{
    db.execute(QStringLiteral("INSERT INTO tbFeiertage (IDFeiertage, FTBezeichnung, FTDatum) VALUES (?, ?, ?)"),
               {id, name, datum});
}

} // namespace

QList<FeiertagZeile> FeiertageLesen(db::Database& db, int sortSpalte, bool absteigend)
{
    // Only these two column names ever reach the SQL text.
    QString ordnung = sortSpalte == 1 ? QStringLiteral("FTBezeichnung") : QStringLiteral("FTDatum");
    if (absteigend)
        ordnung += QStringLiteral(" DESC");
    // The key as second column gives holidays of equal name or date a fixed order; it stays
    // ascending even when the first column is descending.
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT IDFeiertage, FTBezeichnung, FTDatum FROM tbFeiertage ORDER BY %1, IDFeiertage")
            .arg(ordnung));
    QList<FeiertagZeile> zeilen;
    for (; !rs.eof(); rs.moveNext())
        zeilen << feiertagLesen(rs);
    return zeilen;
}

std::optional<FeiertagZeile> FeiertagLesen(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT IDFeiertage, FTBezeichnung, FTDatum FROM tbFeiertage WHERE IDFeiertage = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    return feiertagLesen(rs);
}

// Compares calendar days only, and one hit settles the question. A caller that inserts afterwards
// must ask within the same transaction.
bool DatumVorhanden(db::Database& db, const QDate& datum)
{
    // A stored time of day does not make it another day.
    return db.scalar(QStringLiteral("SELECT IDFeiertage FROM tbFeiertage WHERE date(FTDatum) = date(?) LIMIT 1"),
                     {datum})
        .isValid();
}

qint32 NeueFeiertagID(db::Database& db)
{
    // MAX yields Null for an empty table, hence the 1. Gaps are not filled: the keys 1, 2 and 7
    // give 8.
    const QVariant hoechste = db.scalar(QStringLiteral("SELECT MAX(IDFeiertage) FROM tbFeiertage"));
    return hoechste.isNull() ? 1 : qint32(hoechste.toLongLong() + 1);
}

db::Zeilenstand FeiertagstandLesen(db::Database& db, qint32 id)
{
    return db::ZeilenstandLesen(db, QStringLiteral("tbFeiertage"), QStringLiteral("IDFeiertage"), id,
                                {QStringLiteral("FTBezeichnung"), QStringLiteral("FTDatum")});
}

std::optional<qint32> FeiertagSpeichern(db::Database& db, const FeiertagZeile& f, Feiertagstand* geladen)
{
    db::Transaction t(db);
    qint32 id = f.IDFeiertage;
    // Stays 0 when no stored row took the values; that alone decides below whether the holiday is
    // added as a new one.
    qint64 geaendert = 0;
    if (geladen && id != 0 && geladen->Zeile.gefunden() && geladen->Zeile.ID.toLongLong() == id) {
        // A missing date is compared as an empty value and not as an invalid QDate.
        auto datum = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        const std::vector<db::Spaltenwert> werte{
            {QStringLiteral("FTBezeichnung"), geladen->Gezeigt.FTBezeichnung, f.FTBezeichnung},
            {QStringLiteral("FTDatum"), datum(geladen->Gezeigt.FTDatum), datum(f.FTDatum)}};
        db::GegenGeladenSchreiben(
            db, geladen->Zeile, werte,
            [](const QString& spalte) {
                return spalte == QLatin1String("FTDatum") ? QStringLiteral("Datum") : QStringLiteral("Bezeichnung");
            },
            QStringLiteral("Der Feiertag wurde"),
            QStringLiteral("Wählen Sie den Feiertag erneut aus, um den neuen Stand zu sehen."),
            QStringLiteral("Der Feiertag wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
        // The call above has either dealt with the row or thrown, even if no field differed, so
        // the insert below must not run.
        geaendert = 1;
    } else if (id != 0)
        geaendert = db.execute(
            QStringLiteral("UPDATE tbFeiertage SET FTBezeichnung = ?, FTDatum = ? WHERE IDFeiertage = ?"),
            {f.FTBezeichnung, f.FTDatum, id});
    // Reached with key 0 or when the UPDATE found no row. A holiday with key 9 whose row is gone,
    // in a table whose largest key is 5, is added under 6.
    if (geaendert == 0) {
        // Leaves without a commit and before *geladen is touched, so the caller's state remains
        // that of the last load or save.
        if (DatumVorhanden(db, f.FTDatum))
            return std::nullopt;
        id = NeueFeiertagID(db);
        einfuegen(db, id, f.FTBezeichnung, f.FTDatum);
    }
    if (geladen) {
        // What was saved is what the next save compares with.
        geladen->Gezeigt = f;
        // f may carry 0 or the key of a vanished row; the state has to name the row actually
        // written.
        geladen->Gezeigt.IDFeiertage = id;
        geladen->Zeile = FeiertagstandLesen(db, id);
    }
    t.commit();
    return id;
}

void FeiertagLoeschen(db::Database& db, qint32 id)
{
    db.execute(QStringLiteral("DELETE FROM tbFeiertage WHERE IDFeiertage = ?"), {id});
}

ImportErgebnis FeiertageUebernehmen(db::Database& ziel, db::Database& quelle)
{
    ImportErgebnis e;
    db::Recordset rs = quelle.openRecordset(QStringLiteral("SELECT * FROM tbFeiertage"));
    for (; !rs.eof(); rs.moveNext()) {
        // Counted before any test, so that a source whose days are all present can be told from an
        // empty one in the closing message.
        ++e.Quellzeilen;
        const QDate datum = rs.field(2).toDate();
        if (!datum.isValid())
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Unzulässige Verwendung von Null"), 0, 94);
        // One transaction per row, opened before the date test so that test, key and insert belong
        // together. The continue for a known day drops it without a commit.
        db::Transaction t(ziel);
        if (DatumVorhanden(ziel, datum))
            continue;
        qint32 id = qint32(rs.field(0).toLongLong());
        // Zero marks a new holiday in FeiertagZeile and so cannot serve as a stored key. A source
        // key 3 that is taken in a target whose largest key is 12 becomes 13.
        if (id <= 0 || idVorhanden(ziel, id))
            id = NeueFeiertagID(ziel);
        einfuegen(ziel, id, rs.field(1).value(), datum);
        t.commit();
        ++e.Importiert;
    }
    return e;
}

QString FeiertagsdateiPfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("Feiertag.mdb"));
}

void FeiertageImportieren()
{
    const QString pfad = FeiertagsdateiPfad();
    if (!QFileInfo(pfad).isFile()) {
        MsgBox(QStringLiteral("Die Datenbank mit den Feiertagen (Feiertag.mdb) ist nicht im aktuellen Verzeichnis "
                              "des Kalvora vorhanden."),
               MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Feiertage importieren"));
        return;
    }
    // Both results are declared outside the block, because the messages appear only after the
    // hourglass is gone and the source is released.
    ImportErgebnis e;
    bool tabelleDa = false;
    {
        BusyCursor sanduhr;
        const db::DatabasePtr quelle = db::Workspace::instance().openDatabase(pfad, QString());
        // Has to come before the import, whose first date test already queries the table in the
        // target.
        tabelleDa = FeiertagTabelleAnlegen(Prog().Beispielmodus);
        if (tabelleDa)
            e = FeiertageUebernehmen(Arbeitsdatenbank(), *quelle);
    }
    if (!tabelleDa) {
        MsgBox(QStringLiteral("Die erforderliche Tabelle für die Feiertage konnte nicht angelegt werden. "
                              "Stellen Sie sicher, dass sich die Datenbank 'Feiertag.mdb' im "
                              "Standardverzeichnis des Kalvora befindet."),
               MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Tabelle tbFeiertage anlegen"));
        return;
    }
    if (e.Quellzeilen == 0)
        return;
    if (e.Importiert > 0)
        MsgBox(QStringLiteral("Es wurden %1 Feiertage importiert.").arg(e.Importiert), MsgButtons::OK,
               QStringLiteral("Kalvora"));
    else
        MsgBox(QStringLiteral("Alle Feiertage waren bereits vorhanden."), MsgButtons::OK | MsgIcon::Information,
               Prog().Programmtitel);
}

} // namespace kv
