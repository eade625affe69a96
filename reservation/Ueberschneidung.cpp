#include "reservation/Ueberschneidung.h"

#include "platform/db/Database.h"

namespace kv {

bool Ueberschneiden(const QDate& S, const QDate& E, const QDate& Von, const QDate& Bis)
{
    if (!S.isValid() || !E.isValid() || !Von.isValid() || !Bis.isValid())
        return false;
    const QDate S1 = S.addDays(1);
    const QDate E1 = E.addDays(-1);
    return (Von >= S1 && Von <= E1) || (Bis >= S1 && Bis <= E1) || (Von <= S && S < Bis) || (Von < E && E < Bis);
}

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

QList<qint32> UeberschneidendeBelegungen(db::Database& d, qint32 zimmer, const QDate& S, const QDate& E,
                                         qint32 ausserID)
{
    QList<qint32> ids;
    if (zimmer == 0 || !S.isValid() || !E.isValid())
        return ids;
    db::Params p{zimmer};
    p << UeberschneidungsParameter(S, E);
    p << ausserID << ausserID;
    d.forEachRow(QStringLiteral("SELECT DISTINCT tblBelegung.ID FROM tblBelegung "
                                "WHERE tblBelegung.Zimmernummer = ? AND IFNULL(tblBelegung.Gelöscht, 0) = 0 AND ")
                     + UeberschneidungsBedingung()
                     + QStringLiteral(" AND (? <= 0 OR tblBelegung.ID <> ?) ORDER BY tblBelegung.ID"),
                 p, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
    return ids;
}

} // namespace kv
