#include "reservation/Belegnummer.h"

#include "common/Nummernluecke.h"
#include "platform/db/Database.h"

namespace kv {

QString ReservierungsnummerText(const QString& vorsatz, qint32 zaehler, const QString& muster, const QDate& datum)
{
    QString text = vorsatz + QLatin1Char(' ') + QStringLiteral("%1").arg(zaehler, 4, 10, QLatin1Char('0'))
                   + QLatin1Char(' ');
    if (!muster.isEmpty())
        text += NummernDatum(muster, datum);
    return text;
}

qint32 NaechsterBelegZaehler(db::Database& d, const QString& luecken)
{
    // The highest counter: one step down the index.
    const qint64 hoechster = d.scalar(QStringLiteral("SELECT MAX(BelegNummer) FROM tblBelegung")).toLongLong();
    if (hoechster <= 0)
        return 1;
    if (luecken != QLatin1String("Alle"))
        return qint32(hoechster + 1);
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
        return qint32(hoechster + 1);
    // There is a gap: walk the counters in index order up to the first one
    // whose successor is missing.
    return qint32(NiedrigsteFreieNummer(d, QStringLiteral("tblBelegung"), QStringLiteral("BelegNummer")));
}

bool BelegZaehlerVergeben(db::Database& d, qint32 zaehler, qint32 idBelegung)
{
    return d.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE BelegNummer = ? AND ID <> ?"),
                    {zaehler, idBelegung})
        .isValid();
}

} // namespace kv
