#include "reservation/Zeitraumbelegung.h"

#include <QtMath>

namespace kv {

namespace {

constexpr int kKurzeAufenthalte = 400;

// The longest stay of at most kKurzeAufenthalte days, through the index on
// the length; nullopt when the file has no length column.
std::optional<int> LaengsterKurzerAufenthalt(db::Database& db)
{
    try {
        const QVariant v = db.scalar(
            QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE Aufenthaltstage <= ? "
                           "ORDER BY Aufenthaltstage DESC LIMIT 1"),
            {kKurzeAufenthalte});
        if (!v.isValid() || v.isNull())
            return 0;
        return std::max(0, int(qCeil(v.toDouble())));
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

// The rows of a period, bounded by its dates. ?1 arrival, ?2 departure,
// ?3 the earliest arrival of a short stay, ?4 the longest short stay;
// `bedingung` holds the exact test on top.
QString Begrenzt(const QString& spalten, const QString& bedingung, bool mitLaenge)
{
    if (!mitLaenge)
        // Without the length column every stay counts as short: ?3 is then
        // the earliest date and ?4 no limit.
        return QStringLiteral("SELECT ") + spalten
               + QStringLiteral(" FROM tblBelegung WHERE Von <= ?2 AND Von >= ?3 AND Bis >= ?1 "
                                "AND julianday(Bis) - julianday(Von) <= ?4 AND Gelöscht = 0 AND (")
               + bedingung + QStringLiteral(")");
    return QStringLiteral("SELECT ") + spalten
           + QStringLiteral(" FROM tblBelegung WHERE Von <= ?2 AND Von >= ?3 AND Bis >= ?1 "
                            "AND IFNULL(Aufenthaltstage, 0) <= ?4 AND Gelöscht = 0 AND (")
           + bedingung + QStringLiteral(") UNION ALL SELECT ") + spalten
           + QStringLiteral(" FROM tblBelegung WHERE Aufenthaltstage > ?4 AND +Von <= ?2 AND +Bis >= ?1 "
                            "AND Gelöscht = 0 AND (")
           + bedingung + QStringLiteral(")");
}

db::Params Werte(db::Database& db, const QDate& von, const QDate& bis, bool& mitLaenge)
{
    const std::optional<int> kurz = LaengsterKurzerAufenthalt(db);
    mitLaenge = kurz.has_value();
    if (!mitLaenge)
        return {von, bis, QDate(100, 1, 1), 1e12};
    return {von, bis, von.addDays(-*kurz), *kurz};
}

} // namespace

QList<FreiesZimmer> FreieZimmerLesen(db::Database& db, const QDate& von, const QDate& bis)
{
    // A row shares a night with the stay when it arrives on the arrival day
    // or within the stay, covers it, departs on the departure day or within
    // the stay.
    static const QString teilt = QStringLiteral(
        "Von = ?1 OR (Von > ?1 AND Von < ?2) OR (Von <= ?1 AND Bis >= ?2) OR Bis = ?2 OR (Bis > ?1 AND Bis < ?2)");
    bool mitLaenge = false;
    const db::Params werte = Werte(db, von, bis, mitLaenge);
    const QString belegt = Begrenzt(QStringLiteral("Zimmernummer"), teilt, mitLaenge);
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Zimmernummer, NeueNummer FROM tbZimmernummern WHERE Zimmernummer NOT IN (")
            + belegt + QStringLiteral(") ORDER BY Zimmernummer"),
        werte);
    QList<FreiesZimmer> zimmer;
    for (db::Recordset r = rs; !r.eof(); r.moveNext())
        zimmer.push_back({qint32(r.field(0).toLongLong()), r.field(1).toString()});
    return zimmer;
}

QList<qint32> BelegungenImZeitraum(db::Database& db, qint32 zimmer, const QDate& von, const QDate& bis)
{
    static const QString teilt = QStringLiteral(
        "(Von >= ?5 AND Von <= ?6) OR (Bis >= ?5 AND Bis <= ?6) OR (Von <= ?1 AND ?1 < Bis) OR (Von < ?2 AND ?2 < Bis)");
    bool mitLaenge = false;
    db::Params werte = Werte(db, von, bis, mitLaenge);
    werte << von.addDays(1) << bis.addDays(-1) << zimmer;
    const QString sql = QStringLiteral("SELECT ID FROM (")
                        + Begrenzt(QStringLiteral("ID, Zimmernummer"), teilt, mitLaenge)
                        + QStringLiteral(") WHERE Zimmernummer = ?7 ORDER BY ID");
    QList<qint32> ids;
    for (db::Recordset r = db.openRecordset(sql, werte); !r.eof(); r.moveNext())
        ids.push_back(qint32(r.field(0).toLongLong()));
    return ids;
}

} // namespace kv
