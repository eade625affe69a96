#include "reservation/Ueberschneidung.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace kv {

QString UeberschneidungsBedingung()
{
    // Dates are stored as "YYYY-MM-DD" texts, whose order is the order of
    // the days; the parameters are bound as dates in that form.
    return QStringLiteral("((tblBelegung.Von >= ? AND tblBelegung.Von <= ?) "
                          "OR (tblBelegung.Bis >= ? AND tblBelegung.Bis <= ?) "
                          "OR (tblBelegung.Von <= ? AND ? < tblBelegung.Bis) "
                          "OR (tblBelegung.Von < ? AND ? < tblBelegung.Bis))");
}

QList<QVariant> UeberschneidungsParameter(const QDate& S, const QDate& E)
{
    const QDate S1 = S.addDays(1);
    const QDate E1 = E.addDays(-1);
    return {S1, E1, S1, E1, S, S, E, E};
}

namespace {

// Stays up to this many days are found through the index on Von; longer
// ones (and those without a length) through the index on the length.
constexpr int KurzeAufenthalteBis = 31;

// The connection last found to have the length column. A file never loses
// the column once it has it, so the question (a read of the table's
// definition, as costly as the test itself) is asked again only for another
// connection; should a connection at the same address lack it after all,
// the failing query asks again (see below).
const db::Database* mitAufenthaltstagen = nullptr;

bool AufenthaltstageVorhanden(db::Database& d)
{
    if (mitAufenthaltstagen == &d)
        return true;
    if (!d.fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Aufenthaltstage")))
        return false;
    mitAufenthaltstagen = &d;
    return true;
}

} // namespace

QList<qint32> UeberschneidendeBelegungen(db::Database& d, qint32 zimmer, const QDate& S, const QDate& E,
                                         qint32 ausserID)
{
    QList<qint32> ids;
    if (zimmer == 0 || !S.isValid() || !E.isValid())
        return ids;
    const bool gemerkt = mitAufenthaltstagen == &d;
    // The test of one row: its room, firm, colliding, not the row left out.
    const QString zeile = QStringLiteral("tblBelegung.Zimmernummer = ? AND IFNULL(tblBelegung.Gelöscht, 0) = 0 AND ")
                          + UeberschneidungsBedingung() + QStringLiteral(" AND (? <= 0 OR tblBelegung.ID <> ?)");
    db::Params zeilenwerte{zimmer};
    zeilenwerte << UeberschneidungsParameter(S, E) << ausserID << ausserID;
    QString sql;
    db::Params p;
    if (AufenthaltstageVorhanden(d)) {
        // The rows in two parts, each read through index ranges (the room's
        // index would read every stay of the room, forty years of them; the
        // unary + keeps the engine off it and off the index on the length).
        // The length (Bis - Von in days, kept by the file's triggers)
        // decides the part:
        // - A stay with a guest and a length of 0 to 31 days collides only
        //   when it arrived at most as many days before the earlier of S
        //   and E as the longest such stay stored has nights (one index
        //   step finds it; two days more for times of day), and at the
        //   latest on the later one. These are tested in the plan's index
        //   alone, which holds every column the test reads: no row of the
        //   table is read for them.
        // - Every other row that may collide is read through index ranges
        //   and tested as a whole row: the rows without a guest, longer, of
        //   a negative length or without one, whose arrival is a number (it
        //   lies before every text), and those departing inside S..E, which
        //   the first part misses only when the arrival's text does not
        //   order as its date.
        const QDate frueher = std::min(S, E);
        const QDate spaeter = std::max(S, E);
        sql = QStringLiteral(
                  "SELECT tblBelegung.ID FROM tblBelegung WHERE tblBelegung.GastID IS NOT NULL "
                  "AND tblBelegung.Von >= date(?, '-' || (CAST(IFNULL((SELECT MAX(Aufenthaltstage) FROM tblBelegung "
                  "WHERE Aufenthaltstage <= ?), 0) AS INTEGER) + 2) || ' days') AND tblBelegung.Von <= ? "
                  "AND +tblBelegung.Aufenthaltstage >= 0 AND +tblBelegung.Aufenthaltstage <= ? AND +")
              + zeile
              + QStringLiteral(
                  " UNION SELECT tblBelegung.ID FROM tblBelegung WHERE tblBelegung.ID IN ("
                  "SELECT ID FROM tblBelegung WHERE Bis >= ? AND Bis <= ? "
                  "UNION ALL SELECT ID FROM tblBelegung WHERE GastID IS NULL "
                  "UNION ALL SELECT ID FROM tblBelegung WHERE Aufenthaltstage > ? "
                  "UNION ALL SELECT ID FROM tblBelegung WHERE Aufenthaltstage < 0 "
                  "UNION ALL SELECT ID FROM tblBelegung WHERE Aufenthaltstage IS NULL "
                  "UNION ALL SELECT ID FROM tblBelegung WHERE Von < '') AND +")
              + zeile + QStringLiteral(" ORDER BY 1");
        p << frueher << KurzeAufenthalteBis << spaeter << KurzeAufenthalteBis << zeilenwerte;
        p << UeberschneidungsParameter(S, E).mid(2, 2) << KurzeAufenthalteBis << zeilenwerte;
    } else {
        sql = QStringLiteral("SELECT DISTINCT tblBelegung.ID FROM tblBelegung WHERE ") + zeile
              + QStringLiteral(" ORDER BY tblBelegung.ID");
        p = zeilenwerte;
    }
    try {
        d.forEachRow(sql, p, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
    } catch (const db::DbError&) {
        // A remembered answer about the column that no longer holds (another
        // connection at the same address): asked again, the test runs anew.
        if (!gemerkt)
            throw;
        mitAufenthaltstagen = nullptr;
        if (d.fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Aufenthaltstage")))
            throw;
        return UeberschneidendeBelegungen(d, zimmer, S, E, ausserID);
    }
    return ids;
}

} // namespace kv
