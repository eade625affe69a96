#include "reservation/Belegnummer.h"

#include "common/Nummernluecke.h"
#include "platform/db/Database.h"

#include <optional>

namespace kv {

QString ReservierungsnummerText(const QString& vorsatz, qint32 zaehler, const QString& muster, const QDate& datum)
{
    QString text = vorsatz + QLatin1Char(' ') + QStringLiteral("%1").arg(zaehler, 4, 10, QLatin1Char('0'))
                   + QLatin1Char(' ');
    if (!muster.isEmpty())
        text += NummernDatum(muster, datum);
    return text;
}

namespace {

// What the last gap search found: with the connection and the state of its
// mark, every counter from 1 up to lueckenlosBis was carried.
struct Lueckenstand {
    db::Database::LossMark marke;
    qint64 lueckenlosBis = 0;
};

std::optional<Lueckenstand>& letzterLueckenstand()
{
    static std::optional<Lueckenstand> stand;
    return stand;
}

// The lowest counter no reservation carries, from every counter.
qint64 LueckeSuchen(db::Database& d, qint64 hoechster)
{
    // As many counters as the highest one: no gap, as long as no counter is
    // carried twice (the save never gives one twice). The counters are
    // counted without stepping through them where that is cheaper: all rows
    // (the engine adds up the entries of its smallest index page by page,
    // without reading them) less those without a counter (Null, 0 or
    // less, a short range at the start of the index of BelegNummer), as long
    // as these are fewer than the counters; otherwise the counters are
    // counted in that index. Every stored value is either Null, at most 0
    // or above 0 (a text above every number), so both give the same count.
    // Only when the count shows doubles are the distinct counters counted
    // (in index order, no sorting).
    const qint64 zeilen = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toLongLong();
    qint64 anzahl = 0;
    if (zeilen - hoechster < hoechster)
        anzahl = zeilen
                 - d.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer IS NULL) + "
                                           "(SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer <= 0)"))
                       .toLongLong();
    else
        anzahl = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE BelegNummer > 0")).toLongLong();
    if (anzahl > hoechster)
        anzahl = d.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT BelegNummer FROM tblBelegung "
                                         "WHERE BelegNummer > 0 GROUP BY BelegNummer)"))
                     .toLongLong();
    if (anzahl >= hoechster)
        return hoechster + 1;
    // There is a gap: walk the counters in index order up to the first one
    // whose successor is missing.
    return NiedrigsteFreieNummer(d, QStringLiteral("tblBelegung"), QStringLiteral("BelegNummer"));
}

} // namespace

qint32 NaechsterBelegZaehler(db::Database& d, const QString& luecken)
{
    // The highest counter: one step down the index.
    const qint64 hoechster = d.scalar(QStringLiteral("SELECT MAX(BelegNummer) FROM tblBelegung")).toLongLong();
    if (hoechster <= 0)
        return 1;
    if (luecken != QLatin1String("Alle"))
        return qint32(hoechster + 1);
    // Counting every counter takes a walk over a whole index. What the last
    // search found holds as long as no counter can have gone since (no
    // reservation deleted or its counter changed, here or by another
    // workstation): the search then goes on from there, a step or two down
    // the index. A finding is kept only from a search outside a transaction,
    // whose rows are all committed (a counter a transaction gave and took
    // back would count as carried).
    const std::optional<db::Database::LossMark> marke = [&]() -> std::optional<db::Database::LossMark> {
        try {
            return d.lossMark(QStringLiteral("tblBelegung"), QStringLiteral("BelegNummer"));
        } catch (const db::DbError&) {
            return std::nullopt; // without the mark every counter is counted
        }
    }();
    std::optional<Lueckenstand>& letzter = letzterLueckenstand();
    const qint64 frei = marke && letzter && letzter->marke == *marke
                            ? NiedrigsteFreieNummer(d, QStringLiteral("tblBelegung"), QStringLiteral("BelegNummer"),
                                                    letzter->lueckenlosBis + 1)
                            : LueckeSuchen(d, hoechster);
    if (!marke)
        letzter.reset();
    else if (!d.inTransaction())
        letzter = Lueckenstand{*marke, frei - 1};
    return qint32(frei);
}

bool BelegZaehlerVergeben(db::Database& d, qint32 zaehler, qint32 idBelegung)
{
    return d.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE BelegNummer = ? AND ID <> ?"),
                    {zaehler, idBelegung})
        .isValid();
}

} // namespace kv
